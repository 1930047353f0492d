#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

// The orientation (1 to 8) recorded in an EXIF block, either as JPEG carries it (starting
// with "Exif\0\0") or as a bare TIFF block (PNG, WebP); 1 when there is none or it is out
// of range.
int ExifOrientation(const uint8_t* data, size_t size);

}  // namespace imaging
