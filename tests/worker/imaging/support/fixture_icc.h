#pragma once
// ICC profiles made with lcms2, as an embedded profile's bytes.
#include <cstdint>
#include <vector>

namespace fixture {

std::vector<uint8_t> SrgbProfile();
// An RGB profile with sRGB's primaries but linear tone curves: 50 % grey in it is about
// 188 in sRGB, so a conversion that is skipped shows.
std::vector<uint8_t> LinearRgbProfile();
// Display P3's wide primaries with sRGB's tone curve, as phones embed it: saturated colours
// come out plainly duller when it is ignored.
std::vector<uint8_t> WideRgbProfile();
// A grey with a linear tone curve: mid greys come out much lighter in sRGB.
std::vector<uint8_t> LinearGreyProfile();
// A CMYK profile whose inks map to swapped colours (cyan ink gives red), so that using it
// and using the plain formula give plainly different results.
std::vector<uint8_t> SwappedCmykProfile();
// A profile of another colour space (Lab), which RGB pixels cannot be in.
std::vector<uint8_t> LabProfile();

}  // namespace fixture
