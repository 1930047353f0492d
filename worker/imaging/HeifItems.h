#pragma once
// The sizes a HEIF file's derived pictures (grids and overlays) name, read from its own boxes:
// libheif allocates a derived picture at the size its descriptor names before any tile decodes,
// and checks only each side against its limit.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

struct DerivedPicture {
    uint32_t item = 0;
    uint32_t width = 0, height = 0;          // what its descriptor names
    uint32_t itemWidth = 0, itemHeight = 0;  // its item's 'ispe', 0 when it has none
};

// The grid and overlay items of the file's 'meta' box; false when their boxes or descriptors
// cannot be read within the bytes.
bool ReadDerivedPictures(const uint8_t* data, size_t size, std::vector<DerivedPicture>& out);

}  // namespace imaging
