// Starting the library and the images behind their handles.
#include "worker/imaging/Library.h"

#include <algorithm>
#include <new>
#include <set>

#include "worker/imaging/Handles.h"
#include "worker/imaging/PictureFile.h"

namespace imaging {
namespace {

std::set<StartupToken>& Tokens() {
    // Never destroyed: objects of other static lifetimes may release their tokens at exit.
    static auto* tokens = new std::set<StartupToken>;
    return *tokens;
}

int ChannelsOf(int32_t format) {
    switch (format) {
    case PixelFormat24bppRGB:
        return 3;
    case PixelFormat32bppARGB:
        return 4;
    default:
        return 0;
    }
}

}  // namespace

Status NewImage(int32_t width, int32_t height, int channels, ImageHandle& image) {
    if (Status size = CheckDecodedSize(width, height); size != Ok) return size;
    try {
        image = Images().Add(std::make_unique<Image>(width, height, channels));
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

uint32_t NextHandle() {
    static uint32_t next = 0;
    return ++next;
}

bool LibraryStarted() { return !Tokens().empty(); }

HandleTable<Image>& Images() {
    // Never destroyed, as the images of static objects may be released at exit.
    static auto* images = new HandleTable<Image>;
    return *images;
}

Status Startup(StartupToken& token) {
    static StartupToken next = 0;
    token = ++next;
    Tokens().insert(token);
    return Ok;
}

void Shutdown(StartupToken token) { Tokens().erase(token); }

Status LoadImageFromFile(const std::string& path, ImageHandle& image) {
    image = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    std::shared_ptr<const FileBytes> bytes;
    if (Status status = ReadPictureFile(path, bytes); status != Ok) return status;
    std::unique_ptr<Decoder> decoder;
    if (Status status = OpenPicture(bytes, decoder); status != Ok) return status;
    image = Images().Add(std::make_unique<Image>(std::move(decoder)));
    return Ok;
}

Status CreateBitmapFromScan0(int32_t width, int32_t height, int32_t, int32_t format, const void* scan0,
                             ImageHandle& image) {
    image = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    // Pictures here own their pixels; memory of the caller's cannot be drawn into.
    if (scan0) return NotImplemented;
    const int channels = ChannelsOf(format);
    if (channels == 0) return InvalidParameter;
    return NewImage(width, height, channels, image);
}

Status GetImageThumbnail(ImageHandle source, int32_t width, int32_t height, ImageHandle& thumb) {
    thumb = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    Image* picture = Images().Find(source);
    if (!picture) return InvalidParameter;
    ImageHandle made = 0;
    if (Status status = NewImage(width, height, 4, made); status != Ok) return status;
    Raster* target = nullptr;
    if (Status status = Images().Find(made)->MutablePixels(target); status != Ok) {
        Images().Remove(made);
        return status;
    }
    Status drawn = Ok;
    try {
        drawn = picture->DrawScaledOnto(*target, 0, 0, width, height);
    } catch (const std::bad_alloc&) {
        drawn = OutOfMemory;
    }
    if (drawn != Ok) {
        Images().Remove(made);
        return drawn;
    }
    thumb = made;
    return Ok;
}

Status DecodeImage(ImageHandle image, int32_t width, int32_t height) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    Image* picture = Images().Find(image);
    if (!picture) return InvalidParameter;
    const Raster* pixels = nullptr;
    try {
        return picture->Pixels(width, height, pixels);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

Status DisposeImage(ImageHandle image) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    return Images().Remove(image) ? Ok : InvalidParameter;
}

Status GetImageDimension(ImageHandle image, float& width, float& height) {
    width = height = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    const Image* picture = Images().Find(image);
    if (!picture) return InvalidParameter;
    width = float(picture->Width());
    height = float(picture->Height());
    return Ok;
}

Status GetImagePixelFormat(ImageHandle image, int32_t& format) {
    format = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    const Image* picture = Images().Find(image);
    if (!picture) return InvalidParameter;
    format = picture->PixelFormat();
    return Ok;
}

Status GetImagePalette(ImageHandle image, ColorPalette& palette, int32_t size) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    const Image* picture = Images().Find(image);
    if (!picture) return InvalidParameter;
    const size_t count = picture->palette.size();
    if (size < 0 || size_t(size) < 8 + count * 4) return InsufficientBuffer;
    palette.Flags = 0;
    palette.Count = uint32_t(count);
    std::copy(picture->palette.begin(), picture->palette.end(), palette.Entries);
    return Ok;
}

Status SetImagePalette(ImageHandle image, const ColorPalette& palette) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    Image* picture = Images().Find(image);
    if (!picture || palette.Count > 256) return InvalidParameter;
    // Pixels are held as RGB, so the palette is kept for whoever reads it back.
    picture->palette.assign(palette.Entries, palette.Entries + palette.Count);
    return Ok;
}

}  // namespace imaging
