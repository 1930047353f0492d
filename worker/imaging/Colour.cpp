// Embedded ICC profiles to sRGB through lcms2.
#include <algorithm>
#include <cmath>
#include <vector>

#include "worker/imaging/Codec.h"
#include "worker/imaging/Colour.h"

namespace imaging {
namespace {

// How lcms2 reads a row of the raster: an RGB profile takes the colour channels, a grey one
// the first of them (the others repeat it); alpha is skipped and kept as it is.
bool InputFormat(cmsColorSpaceSignature space, int channels, cmsUInt32Number& format) {
    if (space == cmsSigRgbData) {
        format = TYPE_RGB_8 | EXTRA_SH(channels - 3);
        return true;
    }
    if (space == cmsSigGrayData) {
        format = TYPE_GRAY_8 | EXTRA_SH(channels - 1);
        return true;
    }
    return false;
}

// Whether an RGB profile is sRGB's in all but its bytes, as most cameras and many programs
// embed it: its primaries within 0.002 of sRGB's, as lcms2 adapts them to D50, and its tone
// curves within a fifth of an 8-bit step. Converting from it would change no pixel by more than
// one, and building the transform alone takes longer than decoding a small picture.
bool IsSrgb(cmsHPROFILE source, cmsHPROFILE srgb) {
    if (!cmsIsMatrixShaper(source)) return false;
    const cmsTagSignature colorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    const cmsTagSignature curves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(source, colorants[c]));
        const auto* want = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, colorants[c]));
        if (!xyz || !want || std::abs(xyz->X - want->X) > 0.002 || std::abs(xyz->Y - want->Y) > 0.002 ||
            std::abs(xyz->Z - want->Z) > 0.002)
            return false;
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(source, curves[c]));
        const auto* wantCurve = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, curves[c]));
        if (!curve || !wantCurve) return false;
        for (int step = 0; step <= 32; ++step) {
            const float v = float(step) / 32;
            if (std::abs(cmsEvalToneCurveFloat(curve, v) - cmsEvalToneCurveFloat(wantCurve, v)) > 0.2f / 255)
                return false;
        }
    }
    return true;
}

}  // namespace

SrgbConversion::SrgbConversion(const uint8_t* profile, size_t size, int channels) : channels(channels) {
    if (!profile || size == 0) return;
    Profile source(cmsOpenProfileFromMem(profile, cmsUInt32Number(size)));
    if (source) *this = SrgbConversion(source.get(), channels);
}

SrgbConversion::SrgbConversion(void* source, int channels) : channels(channels) {
    if (!source || (channels != 3 && channels != 4)) return;
    cmsUInt32Number format = 0;
    if (!InputFormat(cmsGetColorSpace(source), channels, format)) return;
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb || (cmsGetColorSpace(source) == cmsSigRgbData && IsSrgb(source, srgb.get()))) return;
    transform.reset(cmsCreateTransform(source, format, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
}

void SrgbConversion::Convert(uint8_t* rows, int width, int count) {
    if (!transform) return;
    converted.resize(size_t(width) * 3);
    const size_t stride = size_t(width) * channels;
    for (int y = 0; y < count; ++y) {
        uint8_t* row = rows + y * stride;
        cmsDoTransform(transform.get(), row, converted.data(), cmsUInt32Number(width));
        for (int x = 0; x < width; ++x)
            std::copy_n(converted.data() + size_t(x) * 3, 3, row + size_t(x) * channels);
    }
}

void ConvertToSrgb(const uint8_t* profile, size_t size, Raster& raster) {
    if (raster.pixels.size() != size_t(raster.width) * raster.height * raster.channels) return;
    SrgbConversion(profile, size, raster.channels).Convert(raster.pixels.data(), raster.width, raster.height);
}

void ConvertToSrgb(void* source, Raster& raster) {
    if (raster.pixels.size() != size_t(raster.width) * raster.height * raster.channels) return;
    SrgbConversion(source, raster.channels).Convert(raster.pixels.data(), raster.width, raster.height);
}

}  // namespace imaging
