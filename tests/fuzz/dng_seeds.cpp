// Seeds for the raw codec, which the tiff target reaches through them: small DNG files from the
// tests' writer, plain, turned and with a camera preview. Usage: dng_seeds FOLDER
#include <string>

#include "tests/worker/imaging/support/fixture_dng.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    fixture::Picture picture{6, 4, {{200, 40, 40}, {40, 160, 60}, {30, 60, 200}, {230, 230, 230}}, {}};
    for (int i = 0; i < picture.width * picture.height; ++i) picture.index.push_back(uint8_t(i * 7 % 4));
    const std::string folder = argv[1];
    fixture::WriteDng(folder + "/plain.dng", picture, {});
    fixture::WriteDng(folder + "/turned.dng", picture, {.orientation = 6});
    fixture::WriteDng(folder + "/preview.dng", picture, {.previewWidth = 6, .previewHeight = 4});
    return 0;
}
