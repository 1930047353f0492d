#pragma once
// A picture of the library: either loaded (a decoder whose pixels are produced on demand)
// or made empty, and in either case seen in its display orientation.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "worker/imaging/Codec.h"

namespace imaging {

class Image {
public:
    // A loaded picture; nothing is decoded yet.
    explicit Image(std::unique_ptr<Decoder> decoder);
    // An empty picture, all bytes zero: black when opaque, transparent black with alpha. Its
    // pixels are taken from the budget when it is first drawn into or read.
    Image(int width, int height, int channels);

    int Width() const { return width; }
    int Height() const { return height; }
    int32_t PixelFormat() const;
    bool HasAlpha() const;
    bool HasTranslucency() const { return decoder ? decoder->HasTranslucency() : HasAlpha(); }
    bool IsDecoded() const { return pixels.has_value(); }
    // Made empty and neither drawn into nor read since.
    bool IsBlank() const { return !decoder && !pixels; }
    // Drawn from records: decoded anew, sharp, at each larger size asked for.
    bool Scalable() const { return decoder && decoder->Scalable(); }

    // The pixels, decoded at a size that covers minWidth by minHeight (or larger); a smaller
    // decode cached earlier is replaced by a larger one when needed.
    Status Pixels(int minWidth, int minHeight, const Raster*& out);
    // The full-size pixels, to be drawn into.
    Status MutablePixels(Raster*& out);
    // Moves the full-size pixels out; a loaded picture decodes them again when next asked.
    Status TakePixels(Raster& out);
    // Gives a blank picture these pixels, of its size and channels.
    void SetPixels(Raster raster) { pixels = std::move(raster); }
    // Makes a blank picture of the source's size the source itself, undecoded: its pixels are
    // decoded from the same file when first used, so that it is not held twice.
    void ShareDecoder(const Image& source);

    // Whether DecodeRows would hand over rows straight from the decoder, none of the picture
    // being held: nothing covering minWidth by minHeight is decoded yet, the codec can, and the
    // picture is seen as stored.
    bool DecodesRows(int minWidth, int minHeight) const;
    // Whether DrawScaledOnto would draw from the decoder's rows as they come: as DecodesRows,
    // but in any orientation, which the drawing turns.
    bool DrawsFromRows(int minWidth, int minHeight) const;
    // The picture decoded at a size that covers minWidth by minHeight, its rows handed to `sink`
    // as they decode; only when DecodesRows.
    Status DecodeRows(int minWidth, int minHeight, RowSink& sink);
    // Draws the whole picture scaled to width by height at (x, y) over `target` (as DrawScaled
    // does), from its rows as they decode when it can.
    Status DrawScaledOnto(Raster& target, int x, int y, int width, int height);
    // Where DrawScaledOntoEach draws one copy of the picture.
    struct Placement {
        Raster* target = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // DrawScaledOnto for each placement, from one decode that covers minWidth by minHeight (the
    // largest), its rows handed to every drawing as they decode; only when DrawsFromRows.
    Status DrawScaledOntoEach(const std::vector<Placement>& placements, int minWidth, int minHeight);

    std::vector<uint32_t> palette;

private:
    bool Covers(int minWidth, int minHeight) const;

    // Shared by the pictures that ShareDecoder made of one another.
    std::shared_ptr<Decoder> decoder;
    std::optional<Raster> pixels;
    int width = 0;
    int height = 0;
    int emptyChannels = 0;
};

}  // namespace imaging
