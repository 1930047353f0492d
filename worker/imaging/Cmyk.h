#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

// Turns rows of CMYK pixels into sRGB, through the picture's CMYK ICC profile when it has a
// usable one, otherwise by the plain ink formula. `inverted` is the Adobe convention of
// storing 255 for no ink.
class CmykToRgb {
public:
    CmykToRgb(const uint8_t* profile, size_t size, bool inverted);
    ~CmykToRgb();
    CmykToRgb(const CmykToRgb&) = delete;
    CmykToRgb& operator=(const CmykToRgb&) = delete;

    void Convert(const uint8_t* cmyk, uint8_t* rgb, int pixels) const;

private:
    void* transform = nullptr;
    bool inverted;
};

}  // namespace imaging
