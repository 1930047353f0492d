#pragma once
// EXIF blocks: bare TIFF, as PNG and WebP carry it, or behind the "Exif" prefix of JPEG.
#include <cstdint>
#include <vector>

namespace fixture {

// A TIFF block whose first IFD holds just the orientation tag, in either byte order.
std::vector<uint8_t> TiffWithOrientation(int orientation, bool bigEndian);
// The same behind "Exif\0\0".
std::vector<uint8_t> ExifWithOrientation(int orientation, bool bigEndian);

}  // namespace fixture
