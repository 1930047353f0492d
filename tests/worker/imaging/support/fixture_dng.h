#pragma once
// DNG files written with libtiff: a picture as a camera's sensor would have recorded it
// behind an RGGB colour filter, in linear light, with a camera whose colours are sRGB's.
#include <filesystem>

#include "tests/worker/imaging/support/fixture_picture.h"

namespace fixture {

struct DngSpec {
    int orientation = 1;
    // A camera preview of one flat colour, as IFD0 with the sensor data in a sub-IFD; none
    // when its width is 0.
    int previewWidth = 0, previewHeight = 0;
    Rgba previewColour{128, 128, 128, 255};
};

// Each pixel of the picture is one 2 x 2 block of photosites, so that a half-size
// development gives back the picture at its own size; its top row is clipped white.
void WriteDng(const std::filesystem::path& path, const Picture& picture, const DngSpec& spec);

}  // namespace fixture
