#include "worker/imaging/Image.h"

#include "worker/imaging/Library.h"
#include "worker/imaging/Orientation.h"

namespace imaging {

Image::Image(std::unique_ptr<Decoder> source) : decoder(std::move(source)) {
    const bool swap = SwapsAxes(decoder->Orientation());
    width = swap ? decoder->Height() : decoder->Width();
    height = swap ? decoder->Width() : decoder->Height();
}

Image::Image(int w, int h, int channels) : width(w), height(h), emptyChannels(channels) {}

int32_t Image::PixelFormat() const { return HasAlpha() ? PixelFormat32bppARGB : PixelFormat24bppRGB; }

bool Image::HasAlpha() const {
    if (pixels) return pixels->channels == 4;
    return decoder ? decoder->HasAlpha() : emptyChannels == 4;
}

Status Image::Pixels(int minWidth, int minHeight, const Raster*& out) {
    if (IsBlank()) {
        Raster empty;
        if (Status status = NewRaster(width, height, emptyChannels, empty); status != Ok) return status;
        pixels = std::move(empty);
    }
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

Status Image::TakePixels(Raster& out) {
    const Raster* full = nullptr;
    if (Status status = Pixels(width, height, full); status != Ok) return status;
    out = std::move(*pixels);
    pixels.reset();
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
