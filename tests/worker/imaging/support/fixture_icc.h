#pragma once
// ICC profiles made with lcms2, as an embedded profile's bytes.
#include <cstdint>
#include <vector>

namespace fixture {

std::vector<uint8_t> SrgbProfile();
// A grey with a linear tone curve: mid greys come out much lighter in sRGB (the RGB one
// is jpeg_fixture::LinearRgbProfile).
std::vector<uint8_t> LinearGreyProfile();
// A profile of another colour space (Lab), which RGB pixels cannot be in.
std::vector<uint8_t> LabProfile();

}  // namespace fixture
