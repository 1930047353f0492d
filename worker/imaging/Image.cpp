#include "worker/imaging/Image.h"

#include "worker/imaging/Library.h"
#include "worker/imaging/Orientation.h"

namespace imaging {

Image::Image(std::unique_ptr<Decoder> source) : decoder(std::move(source)) {
    const bool swap = SwapsAxes(decoder->Orientation());
    width = swap ? decoder->Height() : decoder->Width();
    height = swap ? decoder->Width() : decoder->Height();
}

Image::Image(int w, int h, int channels) : width(w), height(h) {
    pixels.emplace();
    pixels->width = w;
    pixels->height = h;
    pixels->channels = channels;
    pixels->pixels.assign(size_t(w) * size_t(h) * size_t(channels), 0);
}

int32_t Image::PixelFormat() const { return HasAlpha() ? PixelFormat32bppARGB : PixelFormat24bppRGB; }

bool Image::HasAlpha() const { return pixels ? pixels->channels == 4 : decoder->HasAlpha(); }

Status Image::Pixels(int minWidth, int minHeight, const Raster*& out) {
    // Full size covers every request, except for a picture that draws sharper when larger.
    const bool covers = pixels &&
        ((pixels->width >= minWidth && pixels->height >= minHeight) ||
         (pixels->width == width && pixels->height == height && !Scalable()));
    if (!covers) {
        const int orientation = decoder->Orientation();
        const bool swap = SwapsAxes(orientation);
        Raster stored;
        // A failed decode keeps whatever was decoded before.
        Status status = decoder->Decode(swap ? minHeight : minWidth, swap ? minWidth : minHeight, stored);
        if (status != Ok) return status;
        pixels = ApplyOrientation(std::move(stored), orientation);
    }
    out = &*pixels;
    return Ok;
}

Status Image::MutablePixels(Raster*& out) {
    const Raster* full = nullptr;
    Status status = Pixels(width, height, full);
    if (status != Ok) return status;
    out = &*pixels;
    return Ok;
}

}  // namespace imaging
