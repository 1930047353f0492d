#pragma once
// PNG files made with libpng, in any colour type and depth.
#include <cstdint>
#include <vector>

#include "tests/worker/imaging/support/fixture_picture.h"

namespace fixture {

struct PngSpec {
    int colourType = 2;  // a PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
};

struct PngChunks {
    std::vector<uint8_t> icc{};   // an iCCP chunk when not empty
    double gamma = 0;             // a gAMA chunk when not 0
    std::vector<uint8_t> exif{};  // an eXIf chunk when not empty
};

// The picture in that colour type: palettes get its palette and indices, grey types its
// red channel, alpha goes into the samples or, where the type has none, into tRNS (for
// grey and RGB: the one fully transparent palette entry).
std::vector<uint8_t> MakePng(const PngSpec& spec, const Picture& picture, const PngChunks& chunks = {});
// Puts another size into the IHDR chunk, with a CRC to match.
void SetPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height);

}  // namespace fixture
