#pragma once
// A look behind the library's handles, for tests that must see pixels exactly.
#include <utility>

#include "worker/imaging/Codec.h"
#include "worker/imaging/Library.h"

namespace imaging_test {

// The full-size pixels of the image behind the handle, decoded if need be; throws when
// there are none.
imaging::Raster& PixelsOf(imaging::ImageHandle image);
// Whether the image's pixels have been decoded at all.
bool IsDecoded(imaging::ImageHandle image);
// The size of the pixels decoded so far (0 x 0 when none).
std::pair<int, int> DecodedSize(imaging::ImageHandle image);

}  // namespace imaging_test
