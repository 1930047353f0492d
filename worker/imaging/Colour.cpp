// Embedded ICC profiles to sRGB through lcms2; nothing is kept from one call to the next.
#include <algorithm>
#include <vector>

#include "worker/imaging/Codec.h"
#include "worker/imaging/Lcms.h"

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

}  // namespace

void ConvertToSrgb(const uint8_t* profile, size_t size, Raster& raster) {
    if (!profile || size == 0) return;
    Profile source(cmsOpenProfileFromMem(profile, cmsUInt32Number(size)));
    if (source) ConvertToSrgb(source.get(), raster);
}

void ConvertToSrgb(void* source, Raster& raster) {
    if (!source || (raster.channels != 3 && raster.channels != 4)) return;
    if (raster.pixels.size() != size_t(raster.width) * raster.height * raster.channels) return;
    cmsUInt32Number format = 0;
    if (!InputFormat(cmsGetColorSpace(source), raster.channels, format)) return;
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) return;
    Transform transform(cmsCreateTransform(source, format, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
    if (!transform) return;
    std::vector<uint8_t> converted(size_t(raster.width) * 3);
    const size_t stride = size_t(raster.width) * raster.channels;
    for (int y = 0; y < raster.height; ++y) {
        uint8_t* row = raster.pixels.data() + y * stride;
        cmsDoTransform(transform.get(), row, converted.data(), cmsUInt32Number(raster.width));
        for (int x = 0; x < raster.width; ++x) {
            std::copy_n(converted.data() + size_t(x) * 3, 3, row + size_t(x) * raster.channels);
        }
    }
}

}  // namespace imaging
