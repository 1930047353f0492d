// Writes the metafile tests' scene into a folder: scene.emf, scene.wmf (placeable, in twips)
// and scene-window.wmf (no placeable header), for bench/metafile.sh.
#include <fstream>
#include <string>

#include "tests/worker/imaging/support/fixture_metafile.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    };
    write("scene.emf", fixture::SceneEmf().Finish());
    write("scene.wmf", fixture::SceneWmf(1440).Finish());
    write("scene-window.wmf", fixture::SceneWmf(0).Finish());
    return 0;
}
