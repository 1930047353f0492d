#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "worker/imaging/Codec.h"

namespace imaging {

// Encodes an RGB (or RGBA, composited over black) raster as a baseline JPEG without
// metadata, with Huffman tables fitted to the picture and, from quality 90 on, colour at
// full resolution (4:4:4; below that 4:2:0). Quality runs from 0 to 100; anything else is
// InvalidParameter.
Status WriteJpeg(const Raster& picture, int32_t quality, std::FILE* file);
Status WriteJpeg(const Raster& picture, int32_t quality, std::vector<uint8_t>& bytes);

}  // namespace imaging
