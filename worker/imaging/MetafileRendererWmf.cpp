// WMF drawn by libwmf's raster device at the size asked for, its edges smoothed.
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>
#include <libwmf/ipa.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "worker/imaging/MetafileRendererFormats.h"

namespace imaging {
namespace {

struct ApiDeleter {
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// Pictures up to this size are drawn smoothed (the device's canvas then has four times as many).
constexpr int64_t kMaxSmoothedPixels = int64_t{4} << 20;

void (*paintCanvas)(wmfAPI*) = nullptr;

// The raster device paints its canvas white; a metafile that paints no background of its own
// is left transparent instead, as the other formats' transparent parts are. The device's image
// is the first member of its private data; it is cleared only when it is the canvas asked for.
void TransparentCanvas(wmfAPI* api) {
    paintCanvas(api);
    const wmf_gd_t* device = WMF_GD_GetData(api);
    const auto* image = device->gd_data ? *static_cast<gdImage* const*>(device->gd_data) : nullptr;
    if (!image || !image->trueColor || !image->tpixels || image->sx != int(device->width) ||
        image->sy != int(device->height))
        return;
    for (int y = 0; y < image->sy; ++y)
        std::fill(image->tpixels[y], image->tpixels[y] + image->sx, 0x7F000000);  // gd's alpha 127: clear
}

uint8_t Opacity(uint32_t pixel) {
    const uint32_t transparency = pixel >> 24 & 0x7F;
    return uint8_t(255 - (transparency * 255 + 63) / 127);
}

}  // namespace

Status DrawWmf(const MetafileJob& job, uint8_t* rgba) {
    std::vector<unsigned char> contents(job.bytes, job.bytes + job.size);
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    wmfAPI* created = nullptr;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    const wmf_error_t made = wmf_api_create(&created, flags, &options);
    const std::unique_ptr<wmfAPI, ApiDeleter> api(created);
    if (made != wmf_E_None) return OutOfMemory;
    wmfD_Rect bounds{};
    if (wmf_mem_open(api.get(), contents.data(), long(contents.size())) != wmf_E_None ||
        wmf_scan(api.get(), 0, &bounds) != wmf_E_None)
        return GenericError;

    // The device draws no smooth edges: it draws twice as large, and each pixel is the mean
    // of its four, for all but very large pictures.
    const int scale = int64_t(job.width) * job.height <= kMaxSmoothedPixels ? 2 : 1;
    wmf_gd_t* device = WMF_GD_GetData(api.get());
    device->type = wmf_gd_image;
    device->width = unsigned(job.width * scale);
    device->height = unsigned(job.height * scale);
    device->bbox.TL.x = float(job.left), device->bbox.TL.y = float(job.top);
    device->bbox.BR.x = float(job.right), device->bbox.BR.y = float(job.bottom);
    auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
    paintCanvas = functions->device_begin;
    functions->device_begin = TransparentCanvas;
    // The player reports the drawing's bounds through its rectangle; the device keeps the frame.
    wmfD_Rect drawn = device->bbox;
    if (wmf_play(api.get(), 0, &drawn) != wmf_E_None || !device->gd_image) return GenericError;

    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    const size_t canvasWidth = size_t(job.width) * scale;
    for (int y = 0; y < job.height; ++y) {
        for (int x = 0; x < job.width; ++x) {
            // Colour weighted by opacity, so that a transparent sample adds none of its colour.
            uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const uint32_t p =
                        uint32_t(pixels[(size_t(y) * scale + dy) * canvasWidth + size_t(x) * scale + dx]);
                    const uint32_t opacity = Opacity(p);
                    r += (p >> 16 & 255) * opacity, g += (p >> 8 & 255) * opacity, b += (p & 255) * opacity;
                    a += opacity;
                }
            }
            uint8_t* out = rgba + (size_t(y) * job.width + x) * 4;
            const auto channel = [a](uint32_t sum) { return uint8_t(a ? (sum + a / 2) / a : 0); };
            out[0] = channel(r), out[1] = channel(g), out[2] = channel(b);
            out[3] = uint8_t((a + scale * scale / 2) / (scale * scale));
        }
    }
    return Ok;
}

}  // namespace imaging
