#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

// The orientation (1 to 8) recorded in an EXIF block that starts with "Exif\0\0"; 1 when
// there is none or it is out of range.
int ExifOrientation(const uint8_t* data, size_t size);

}  // namespace imaging
