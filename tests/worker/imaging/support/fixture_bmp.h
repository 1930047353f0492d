#pragma once
// BMP files written byte by byte, in any header version and pixel layout.
#include <array>
#include <cstdint>
#include <vector>

#include "tests/worker/imaging/support/fixture_picture.h"

namespace fixture {

struct BmpLayout {
    uint32_t headerSize = 40;  // 12, 16 and 64 are the OS/2 ones
    uint16_t bitCount = 24;
    uint32_t compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields, 6 with alpha
    bool topDown = false;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha; written when bit fields
};

// The file around pixel data already laid out for the layout (rows in file order).
std::vector<uint8_t> MakeBmpFile(const BmpLayout& layout, int width, int height,
                                 const std::vector<Rgba>& palette, const std::vector<uint8_t>& pixels);
// The picture encoded in that layout: indices for up to 8 bits a pixel (RLE as runs), the
// colours put through the masks above that.
std::vector<uint8_t> MakeBmp(const BmpLayout& layout, const Picture& picture);

}  // namespace fixture
