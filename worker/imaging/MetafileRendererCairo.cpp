#include "worker/imaging/MetafileRendererCairo.h"

namespace imaging {

void ToStraightRgba(uint8_t* pixels, size_t count) {
    for (uint8_t* p = pixels; p < pixels + count * 4; p += 4) {
        const uint32_t argb = uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
        const uint32_t a = argb >> 24;
        const auto straight = [a](uint32_t c) { return uint8_t(a ? (c * 255 + a / 2) / a : 0); };
        p[0] = straight(argb >> 16 & 255), p[1] = straight(argb >> 8 & 255), p[2] = straight(argb & 255);
        p[3] = uint8_t(a);
    }
}

}  // namespace imaging
