// Drawing surfaces: each draws into one image of the library.
#include <algorithm>
#include <new>
#include <vector>

#include "worker/imaging/Handles.h"
#include "worker/imaging/Library.h"
#include "worker/imaging/Resample.h"

namespace imaging {
namespace {

HandleTable<Surface>& Surfaces() {
    // Never destroyed, as the surfaces of static objects may be released at exit.
    static auto* surfaces = new HandleTable<Surface>;
    return *surfaces;
}

// A picture with alpha drawn "over" itself in place, pixel by pixel and without a copy: each
// colour stays as it is and alpha a becomes a + a(1 - a). Transparent and opaque pixels are
// not written, so the pages of a large, mostly transparent picture stay untouched.
void OverItself(Raster& raster) {
    if (raster.channels != 4) return;
    uint8_t* p = raster.pixels.data();
    for (size_t i = 3; i < raster.pixels.size(); i += 4) {
        const unsigned a = p[i];
        if (a != 0 && a != 255) p[i] = uint8_t((a * (510 - a) + 127) / 255);
    }
}

// An opaque picture drawn whole at its size onto a new picture of its size is that picture:
// it shares the decoder, whose rows can then go straight to the encoder, or its pixels change
// hands, so that one kept at its size (a 108 MP photograph's 324 MB) is not held twice.
bool BecomesTheSource(const Image& source, const Image& target, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
    return target.IsBlank() && !target.HasAlpha() && !source.HasAlpha() && !source.Scalable() && x == 0 &&
        y == 0 && width == target.Width() && height == target.Height() && width == source.Width() &&
        height == source.Height();
}

Status Draw(GraphicsHandle graphics, ImageHandle image, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    const Surface* surface = Surfaces().Find(graphics);
    if (!surface) return InvalidParameter;
    Image* target = Images().Find(surface->image);
    Image* source = Images().Find(image);
    if (!target || !source || width <= 0 || height <= 0) return InvalidParameter;
    try {
        if (source == target) {
            const bool inPlace = x == 0 && y == 0 && width == source->Width() && height == source->Height();
            // A picture without partly transparent pixels drawn over itself in place is unchanged:
            // leave it undecoded. So is one drawn from records, which has no pixels of its own
            // until it is drawn at a size.
            if (inPlace && (!source->HasTranslucency() || source->Scalable())) return Ok;
            Raster* pixels = nullptr;
            if (Status status = target->MutablePixels(pixels); status != Ok) return status;
            if (inPlace) {
                OverItself(*pixels);
                return Ok;
            }
            const Raster copy = *pixels;
            DrawScaled(copy, *pixels, x, y, width, height);
            return Ok;
        }
        if (BecomesTheSource(*source, *target, x, y, width, height)) {
            if (source->DecodesRows(width, height)) {
                target->ShareDecoder(*source);
                return Ok;
            }
            Raster taken;
            if (Status status = source->TakePixels(taken); status != Ok) return status;
            target->SetPixels(std::move(taken));
            return Ok;
        }
        Raster* into = nullptr;
        if (Status status = target->MutablePixels(into); status != Ok) return status;
        return source->DrawScaledOnto(*into, x, y, width, height);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

}  // namespace

Status GetImageGraphicsContext(ImageHandle image, GraphicsHandle& graphics) {
    graphics = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    if (!Images().Find(image)) return InvalidParameter;
    graphics = Surfaces().Add(std::make_unique<Surface>(Surface{image}));
    return Ok;
}

Status DeleteGraphics(GraphicsHandle graphics) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    return Surfaces().Remove(graphics) ? Ok : InvalidParameter;
}

Status CreateBitmapFromGraphics(int32_t width, int32_t height, GraphicsHandle graphics, ImageHandle& image) {
    image = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    if (!Surfaces().Find(graphics)) return InvalidParameter;
    return NewImage(width, height, 4, image);
}

Status SetInterpolationMode(GraphicsHandle graphics, int32_t mode) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    if (!Surfaces().Find(graphics) || mode < InterpolationModeDefault ||
        mode > InterpolationModeHighQualityBicubic)
        return InvalidParameter;
    return Ok;
}

Status DrawImageI(GraphicsHandle graphics, ImageHandle image, int32_t x, int32_t y) {
    const Image* source = Images().Find(image);
    if (!source) return LibraryStarted() ? InvalidParameter : GdiplusNotInitialized;
    return Draw(graphics, image, x, y, source->Width(), source->Height());
}

Status DrawImageRectI(GraphicsHandle graphics, ImageHandle image, int32_t x, int32_t y, int32_t width,
                      int32_t height) {
    return Draw(graphics, image, x, y, width, height);
}

Status DrawImageRectsI(ImageHandle image, const std::vector<DrawnRect>& rects) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    Image* source = Images().Find(image);
    if (!source) return InvalidParameter;
    std::vector<Image::Placement> placements;
    std::vector<Image*> targets;
    bool oneByOne = false;
    int32_t width = 0, height = 0;
    for (const DrawnRect& rect : rects) {
        const Surface* surface = Surfaces().Find(rect.graphics);
        Image* target = surface ? Images().Find(surface->image) : nullptr;
        if (!target || rect.width <= 0 || rect.height <= 0) return InvalidParameter;
        // What Draw does otherwise (onto the picture itself, or as the picture) it does alone.
        oneByOne = oneByOne || target == source ||
            BecomesTheSource(*source, *target, rect.x, rect.y, rect.width, rect.height);
        width = std::max(width, rect.width);
        height = std::max(height, rect.height);
        placements.push_back({nullptr, rect.x, rect.y, rect.width, rect.height});
        targets.push_back(target);
    }
    try {
        if (!oneByOne && source->DrawsFromRows(width, height)) {
            for (size_t i = 0; i < rects.size(); ++i)
                if (Status status = targets[i]->MutablePixels(placements[i].target); status != Ok)
                    return status;
            return source->DrawScaledOntoEach(placements, width, height);
        }
        // One decode held for all, covering the largest.
        const Raster* held = nullptr;
        if (rects.size() > 1)
            if (Status status = source->Pixels(width, height, held); status != Ok) return status;
        for (const DrawnRect& r : rects)
            if (Status status = Draw(r.graphics, image, r.x, r.y, r.width, r.height); status != Ok)
                return status;
        return Ok;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

}  // namespace imaging
