// TIFF through libtiff: the first page, in every layout libtiff's RGBA reader knows (grey,
// palette, RGB, CMYK, YCbCr; 1 to 16 bits; strips or tiles; LZW, Deflate, JPEG ...).
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "worker/imaging/Cmyk.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/MemoryReader.h"

namespace imaging {
namespace {

// libtiff's RGBA reader writes each pixel as one 32-bit word, red in the low byte: on this
// byte order that is a row of RGBA bytes, so it can fill a raster in place.
static_assert(std::endian::native == std::endian::little);

// No codec of TIFF's turns a byte into more than this many (LZW's longest string is 4096
// bytes from a 12-bit code; Deflate's ratio is lower): a file whose strips are fewer bytes
// than its size needs by this much is refused before anything that size is allocated.
constexpr uint64_t kMaxCompressionRatio = 4096;

tmsize_t Read(thandle_t handle, void* out, tmsize_t length) {
    return tmsize_t(static_cast<MemoryReader*>(handle)->Read(static_cast<uint8_t*>(out), size_t(length)));
}
tmsize_t NoWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    auto* m = static_cast<MemoryReader*>(handle);
    const uint64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    m->pos = size_t(std::min<uint64_t>(base + offset, m->size));  // reads past the end find nothing
    return m->pos;
}
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return static_cast<MemoryReader*>(handle)->size; }
// The bytes are mapped already: libtiff reads strips straight from them.
int Map(thandle_t handle, void** base, toff_t* size) {
    auto* m = static_cast<MemoryReader*>(handle);
    *base = const_cast<uint8_t*>(m->data);
    *size = m->size;
    return 1;
}
void Unmap(thandle_t, void*, toff_t) {}
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffClose {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct RgbaEnd {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// One libtiff read of the file's first page over its bytes.
class TiffReader {
public:
    explicit TiffReader(const FileBytes& file) : memory{file.data, file.size, 0} {
        std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                 TIFFOpenOptionsFree);
        if (!options) return;
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(kJobMemoryBudget));
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
        tif.reset(TIFFClientOpenExt("picture", "r", &memory, Read, NoWrite, Seek, Close, Size, Map, Unmap,
                                    options.get()));
    }

    TIFF* get() const { return tif.get(); }

private:
    MemoryReader memory;
    std::unique_ptr<TIFF, TiffClose> tif;
};

// The bytes the page's strips or tiles claim, which must hold its pixels at the best ratio.
bool HoldsItsPixels(TIFF* tif, uint32_t width, uint32_t height) {
    const uint32_t chunks = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint64_t stored = 0;
    for (uint32_t i = 0; i < chunks; ++i) {
        int error = 0;
        stored += TIFFGetStrileByteCountWithErr(tif, i, &error);
        if (error) return false;
    }
    uint16_t bits = 1, samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const uint64_t needed = (uint64_t(width) * height * bits * samples + 7) / 8;
    return stored * kMaxCompressionRatio >= needed;
}

// The page's pixels in chunks as stored, strips or tiles, each read whole or not at all, so
// that a file cut short or damaged shows the chunks that read.
class Chunks {
public:
    Chunks(TIFF* tif, uint32_t width, uint32_t height) : width(width), height(height) {
        if (TIFFIsTiled(tif)) {
            TIFFGetField(tif, TIFFTAG_TILEWIDTH, &across);
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &down);
            buffer = TIFFTileSize64(tif);
        } else {
            across = width;
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &down);
            buffer = TIFFStripSize64(tif);
        }
        across = std::clamp<uint32_t>(across, 1, width);
        down = std::clamp<uint32_t>(down, 1, height);
        columns = (width + across - 1) / across;
        count = uint64_t(columns) * ((height + down - 1) / down);
    }

    struct Box {
        uint32_t x, y, w, h;
    };
    Box At(uint64_t i) const {
        const uint32_t x = uint32_t(i % columns) * across, y = uint32_t(i / columns) * down;
        return {x, y, std::min(across, width - x), std::min(down, height - y)};
    }

    uint64_t count = 0;
    uint64_t buffer = 0;  // the bytes libtiff decodes a chunk into
    uint32_t across = 0, down = 0;

private:
    uint32_t width, height, columns = 1;
};

// libtiff's RGBA reader turns CMYK into RGB by the plain ink formula. For four inks without
// extra samples the inks are passed through instead, as RGB with associated alpha (which the
// reader copies as it is), for the library to convert through the file's profile.
bool PassInksThrough(TIFF* tif) {
    uint16_t photometric = 0, samples = 1, bits = 1, inkSet = INKSET_CMYK, extras = 0;
    uint16_t* extraKinds = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkSet);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extras, &extraKinds);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) || photometric != PHOTOMETRIC_SEPARATED ||
        inkSet != INKSET_CMYK || samples != 4 || extras != 0 || (bits != 8 && bits != 16))
        return false;
    const uint16_t associated[] = {EXTRASAMPLE_ASSOCALPHA};
    return TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, associated);
}

// Four bytes of ink a pixel to three of sRGB, a row at a time in place.
void InksToRgb(const CmykToRgb& toRgb, Raster& raster) {
    std::vector<uint8_t> row(size_t(raster.width) * 3);
    uint8_t* p = raster.pixels.data();
    for (size_t y = 0; y < size_t(raster.height); ++y) {
        toRgb.Convert(p + y * raster.width * 4, row.data(), raster.width);
        std::memcpy(p + y * raster.width * 3, row.data(), row.size());
    }
    raster.pixels.resize(size_t(raster.width) * raster.height * 3);
    raster.channels = 3;
}

class TiffDecoder final : public Decoder {
public:
    TiffDecoder(std::shared_ptr<const FileBytes> file, int w, int h, bool alpha, int orientation)
        : Decoder(std::move(file), w, h), alpha(alpha), orientation(orientation) {}

    bool HasAlpha() const override { return alpha; }
    int Orientation() const override { return orientation; }

    Status Decode(int, int, Raster& out) override {
        try {
            return DecodePage(out);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
    }

private:
    Status DecodePage(Raster& out) const {
        TiffReader reader(*file);
        TIFF* tif = reader.get();
        if (!tif) return GenericError;
        const bool cmyk = PassInksThrough(tif);
        char message[1024];
        TIFFRGBAImage image;
        if (!TIFFRGBAImageBegin(&image, tif, 1, message)) return GenericError;
        const std::unique_ptr<TIFFRGBAImage, RgbaEnd> end(&image);
        // Rows as stored: the library turns the picture by its orientation afterwards.
        image.req_orientation = image.orientation;
        const Chunks chunks(tif, uint32_t(width), uint32_t(height));
        const HeldMemory libtiffs(chunks.buffer);  // the buffer libtiff decodes each chunk into
        if (!libtiffs.held()) return OutOfMemory;
        Raster raster;
        if (Status s = NewRaster(width, height, 4, raster); s != Ok) return s;
        // A chunk narrower than the page is read aside and copied in.
        HeldBytes aside(chunks.across < uint32_t(width) ? size_t(chunks.across) * chunks.down * 4 : 0);
        HeldBytes read((chunks.count + 7) / 8);  // a bit a chunk
        uint64_t readPixels = 0;
        for (uint64_t i = 0; i < chunks.count; ++i) {
            // One whose bytes lie past the end of a file cut short is not asked for.
            int error = 0;
            const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, uint32_t(i), &error);
            const uint64_t bytes = TIFFGetStrileByteCountWithErr(tif, uint32_t(i), &error);
            if (error || offset > file->size || bytes > file->size - offset) continue;
            const Chunks::Box box = chunks.At(i);
            uint8_t* into = raster.pixels.data() + (size_t(box.y) * width + box.x) * 4;
            image.row_offset = int(box.y);
            image.col_offset = int(box.x);
            if (!TIFFRGBAImageGet(&image, reinterpret_cast<uint32_t*>(aside.empty() ? into : aside.data()),
                                  box.w, box.h))
                continue;
            for (uint32_t y = 0; !aside.empty() && y < box.h; ++y)
                std::memcpy(into + size_t(y) * width * 4, aside.data() + size_t(y) * box.w * 4, box.w * 4);
            read[i / 8] |= uint8_t(1u << (i % 8));
            readPixels += uint64_t(box.w) * box.h;
        }
        const uint64_t pixels = uint64_t(width) * height;
        if (readPixels == 0 || !BacksItsSize(readPixels, pixels, 4)) return GenericError;

        uint32_t profileSize = 0;
        void* profile = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &profileSize, &profile)) profileSize = 0;
        if (cmyk) {
            InksToRgb(CmykToRgb(static_cast<const uint8_t*>(profile), profileSize, false), raster);
        } else {
            if (alpha) {
                Unpremultiply(raster);  // the reader multiplies alpha into the colours
            } else {
                DropAlpha(raster);
            }
            ConvertToSrgb(static_cast<const uint8_t*>(profile), profileSize, raster);
        }
        // Grey where a chunk did not read, after the colours, so that it is the neutral one.
        for (uint64_t i = 0; readPixels < pixels && i < chunks.count; ++i) {
            if (read[i / 8] & (1u << (i % 8))) continue;
            const Chunks::Box box = chunks.At(i);
            for (uint32_t y = box.y; y < box.y + box.h; ++y)
                PaintMissing(raster.pixels.data() + (size_t(y) * width + box.x) * raster.channels, box.w,
                             raster.channels);
        }
        out = std::move(raster);
        return Ok;
    }

    static void DropAlpha(Raster& raster) {
        uint8_t* p = raster.pixels.data();
        const size_t count = size_t(raster.width) * raster.height;
        for (size_t i = 0; i < count; ++i) std::memmove(p + i * 3, p + i * 4, 3);
        raster.pixels.resize(count * 3);
        raster.channels = 3;
    }

    bool alpha;
    int orientation;
};

}  // namespace

extern "C" Status pictavo_open_raw(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);

// Loaded by name (LoadedCodecs.cpp).
extern "C" Status pictavo_open_tiff(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsTiff(file->data, file->size)) return UnknownImageFormat;
    TiffReader reader(*file);
    if (!reader.get()) return GenericError;
    uint32_t w = 0, h = 0;
    if (!TIFFGetField(reader.get(), TIFFTAG_IMAGEWIDTH, &w) ||
        !TIFFGetField(reader.get(), TIFFTAG_IMAGELENGTH, &h))
        return GenericError;
    // A camera's TIFF-structured raw file shows its sensor's data, not the page libtiff reads.
    char* make = nullptr;
    void* dngVersion = nullptr;
    if (TIFFGetField(reader.get(), TIFFTAG_MAKE, &make) ||
        TIFFGetField(reader.get(), TIFFTAG_DNGVERSION, &dngVersion)) {
        if (Status s = pictavo_open_raw(file, out); s == Ok) return s;
    }
    if (Status s = CheckDecodedSize(w, h); s != Ok) return s;
    if (!HoldsItsPixels(reader.get(), w, h)) return GenericError;
    const bool inks = PassInksThrough(reader.get());
    char message[1024];
    TIFFRGBAImage image;
    if (!TIFFRGBAImageBegin(&image, reader.get(), 0, message)) return NotImplemented;
    const bool alpha = image.alpha != 0 && !inks;
    TIFFRGBAImageEnd(&image);
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(reader.get(), TIFFTAG_ORIENTATION, &orientation);
    if (orientation < 1 || orientation > 8) orientation = ORIENTATION_TOPLEFT;
    try {
        out = std::make_unique<TiffDecoder>(std::move(file), int(w), int(h), alpha, orientation);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

}  // namespace imaging
