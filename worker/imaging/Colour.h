#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "worker/imaging/Lcms.h"

namespace imaging {

// Turns rows of RGB or RGBA pixels (alpha kept as it is) from the colour space of an ICC
// profile into sRGB, a band at a time, for decoders that hand their rows on as they come. A
// profile that cannot be used converts nothing, nor does an RGB profile that is sRGB's in all
// but its bytes.
class SrgbConversion {
public:
    SrgbConversion(const uint8_t* profile, size_t size, int channels);
    // From a profile opened with lcms2 (a cmsHPROFILE), which stays the caller's.
    SrgbConversion(void* profile, int channels);

    void Convert(uint8_t* rows, int width, int count);
    // False when Convert leaves the pixels as they are: a profile that cannot be used, or one
    // that is sRGB's own.
    bool Converts() const { return bool(transform); }

private:
    int channels;
    Transform transform;
    std::vector<uint8_t> converted;
};

}  // namespace imaging
