#pragma once
// TIFF files written with libtiff in the layouts a camera, a scanner or an editor writes.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/worker/imaging/support/fixture_picture.h"

namespace fixture {

enum class TiffColour { Rgb, Rgba, Grey, Palette, Cmyk };

struct TiffLayout {
    TiffColour colour = TiffColour::Rgb;
    int bits = 8;  // 8 or 16 a sample
    int orientation = 1;
    bool tiled = false;
    uint16_t compression = 1;  // libtiff's COMPRESSION_ number
    std::vector<uint8_t> icc{};
};

// The picture uncompressed in that layout: grey takes the red channel, CMYK stores the
// inks that the plain formula turns back into the colours exactly.
void WriteTiff(const std::filesystem::path& path, const Picture& picture, const TiffLayout& layout);

// A little-endian TIFF of one page as libtiff wrote it, its directory moved from the end to the
// front, as cameras and scanners write it: cut short, it still says what its strips hold.
std::vector<uint8_t> DirectoryFirst(const std::vector<uint8_t>& tiff);

}  // namespace fixture
