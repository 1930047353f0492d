#include "worker/imaging/Image.h"

#include "worker/imaging/Library.h"
#include "worker/imaging/Orientation.h"
#include "worker/imaging/Resample.h"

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
    if (!Covers(minWidth, minHeight)) {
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

bool Image::Covers(int minWidth, int minHeight) const {
    // Full size covers every request, except for a picture that draws sharper when larger.
    return pixels &&
        ((pixels->width >= minWidth && pixels->height >= minHeight) ||
         (pixels->width == width && pixels->height == height && !Scalable()));
}

void Image::ShareDecoder(const Image& source) {
    decoder = source.decoder;
    pixels.reset();
    width = source.width;
    height = source.height;
}

bool Image::DecodesRows(int minWidth, int minHeight) const {
    return DrawsFromRows(minWidth, minHeight) && decoder->Orientation() == 1;
}

bool Image::DrawsFromRows(int minWidth, int minHeight) const {
    return decoder && decoder->DecodesRows() && !Covers(minWidth, minHeight);
}

Status Image::DecodeRows(int minWidth, int minHeight, RowSink& sink) {
    return decoder->DecodeRows(minWidth, minHeight, sink);
}

Status Image::DrawScaledOnto(Raster& target, int x, int y, int width, int height) {
    if (DrawsFromRows(width, height)) {
        const int orientation = decoder->Orientation();
        const bool swap = SwapsAxes(orientation);
        ScaledDrawing drawing(target, x, y, width, height, orientation);
        return decoder->DecodeRows(swap ? height : width, swap ? width : height, drawing);
    }
    const Raster* source = nullptr;
    if (Status status = Pixels(width, height, source); status != Ok) return status;
    DrawScaled(*source, target, x, y, width, height);
    return Ok;
}

Status Image::DrawScaledOntoEach(const std::vector<Placement>& placements, int minWidth, int minHeight) {
    const int orientation = decoder->Orientation();
    const bool swap = SwapsAxes(orientation);
    std::vector<std::unique_ptr<ScaledDrawing>> drawings;
    std::vector<ScaledDrawing*> each;
    for (const Placement& p : placements) {
        drawings.push_back(
            std::make_unique<ScaledDrawing>(*p.target, p.x, p.y, p.width, p.height, orientation));
        each.push_back(drawings.back().get());
    }
    DrawingsOfOneDecode all(std::move(each));
    return decoder->DecodeRows(swap ? minHeight : minWidth, swap ? minWidth : minHeight, all);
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
