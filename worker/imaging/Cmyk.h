#pragma once
#include <cstddef>
#include <cstdint>

#include "worker/imaging/Lcms.h"

namespace imaging {

// Turns rows of CMYK pixels into sRGB, through the picture's CMYK ICC profile when it has a
// usable one, otherwise by the plain ink formula. `inverted` is the Adobe convention of
// storing 255 for no ink.
class CmykToRgb {
public:
    CmykToRgb(const uint8_t* profile, size_t size, bool inverted);

    void Convert(const uint8_t* cmyk, uint8_t* rgb, int pixels) const;

private:
    Transform transform;  // none without a usable profile
    bool inverted;
};

}  // namespace imaging
