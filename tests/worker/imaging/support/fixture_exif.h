#pragma once
// EXIF as PNG and WebP carry it: a bare TIFF block.
#include <cstdint>
#include <vector>

namespace fixture {

// A TIFF block whose first IFD holds just the orientation tag, in either byte order.
std::vector<uint8_t> TiffWithOrientation(int orientation, bool bigEndian);

}  // namespace fixture
