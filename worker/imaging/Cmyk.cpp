#include "worker/imaging/Cmyk.h"

namespace imaging {

CmykToRgb::CmykToRgb(const uint8_t* profile, size_t size, bool invertedInk) : inverted(invertedInk) {
    if (!profile || size == 0) return;
    Profile source(cmsOpenProfileFromMem(profile, cmsUInt32Number(size)));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigCmykData) return;
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) return;
    transform.reset(cmsCreateTransform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(),
                                       TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
}

void CmykToRgb::Convert(const uint8_t* cmyk, uint8_t* rgb, int pixels) const {
    if (transform) {
        cmsDoTransform(transform.get(), cmyk, rgb, cmsUInt32Number(pixels));
        return;
    }
    for (int i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
        // Amounts of no ink: each colour is what its ink and the black ink let through.
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned clear = inverted ? cmyk[c] : 255u - cmyk[c];
            rgb[c] = uint8_t((clear * k + 127) / 255);
        }
    }
}

}  // namespace imaging
