// BMP and DIB files, our own decoder: every header from OS/2 1.x to V5, palettes, RLE and
// bit fields. Every offset is checked against the file before it is read.
#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <optional>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Shrink.h"
#include "worker/imaging/ShrinkAnyOrder.h"

namespace imaging {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
// Rows are read from the file in pieces about this large, which stay in the cache.
constexpr uint64_t kChunkBytes = 256 << 10;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Indices past the entries the file holds come out black.
struct Palette {
    std::array<Rgb, 256> entries{};
    uint32_t count = 0;
    Rgb operator[](uint32_t index) const { return index < count ? entries[index] : Rgb{}; }
};

// One channel of a direct-colour pixel: where its bits sit and how they scale to 8 bits.
class Channel {
public:
    explicit Channel(uint32_t mask)
        : mask(mask), shift(mask ? std::countr_zero(mask) : 0), max(mask >> shift) {}
    uint8_t Extract(uint32_t pixel) const {
        if (mask == 0) return 0;
        uint64_t v = (pixel & mask) >> shift;
        if (max == 255) return uint8_t(v);
        return uint8_t((v * 255 + max / 2) / max);
    }

private:
    uint32_t mask;
    int shift;
    uint64_t max;
};

struct BmpHeader {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
    size_t pixelOffset = 0;
    bool DirectColour() const { return bitCount > 8; }
    bool HasAlphaMask() const { return DirectColour() && masks[3] != 0; }
};

std::array<uint32_t, 4> DefaultMasks(uint32_t bitCount) {
    if (bitCount == 16) return {0x7C00, 0x03E0, 0x001F, 0};
    // The fourth byte of a 32-bit pixel is alpha unless it is zero throughout.
    return {0xFF0000, 0xFF00, 0xFF, bitCount == 32 ? 0xFF000000u : 0};
}

bool Supported(uint32_t bitCount, uint32_t compression) {
    switch (compression) {
    case kRgb:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
            bitCount == 32;
    case kRle8:
        return bitCount == 8;
    case kRle4:
        return bitCount == 4;
    case kBitfields:
    case kAlphaBitfields:
        return bitCount == 16 || bitCount == 24 || bitCount == 32;
    default:
        return false;
    }
}

// The headers and palette come from the bytes in memory, d to d + n; the pixel data may lie
// beyond them, in a file of fileSize bytes.
Status ParseHeader(const uint8_t* d, size_t n, uint64_t fileSize, BmpHeader& h, Palette& palette) {
    if (!IsBmp(d, n)) return UnknownImageFormat;
    if (n < kFileHeaderSize + 4) return GenericError;
    const uint64_t infoSize = ReadLe32(d + kFileHeaderSize);
    if (infoSize < kCoreHeaderSize || (infoSize > kCoreHeaderSize && infoSize < 16) ||
        kFileHeaderSize + infoSize > n)
        return GenericError;
    const uint8_t* info = d + kFileHeaderSize;
    size_t paletteEntrySize = 4;
    uint32_t colorsUsed = 0;
    if (infoSize == kCoreHeaderSize) {
        h.width = ReadLe16(info + 4);
        h.height = ReadLe16(info + 6);
        h.bitCount = ReadLe16(info + 10);
        paletteEntrySize = 3;
    } else {
        h.width = int32_t(ReadLe32(info + 4));
        h.height = int32_t(ReadLe32(info + 8));
        h.bitCount = ReadLe16(info + 14);
        // OS/2 2.x headers may stop after any field; what is missing reads as 0.
        if (infoSize >= 20) h.compression = ReadLe32(info + 16);
        if (infoSize >= 36) colorsUsed = ReadLe32(info + 32);
    }
    const bool os2v2 =
        infoSize > kCoreHeaderSize && infoSize <= 64 && infoSize != 40 && infoSize != 52 && infoSize != 56;
    // OS/2 2.x numbers Huffman 1D and RLE24 where Windows has bit fields and JPEG.
    if (os2v2 && h.compression != kRgb && h.compression != kRle8 && h.compression != kRle4)
        return NotImplemented;
    if (!Supported(h.bitCount, h.compression)) return NotImplemented;
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (Status s = CheckDecodedSize(h.width, h.height); s != Ok) return s;

    uint64_t paletteOffset = kFileHeaderSize + infoSize;
    h.masks = DefaultMasks(h.bitCount);
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
        const int count = h.compression == kAlphaBitfields ? 4 : 3;
        // The masks come after the first 40 bytes of the header; whatever of them the header
        // does not hold follows it.
        const uint8_t* masks = info + 40;
        const uint64_t masksEnd = kFileHeaderSize + 40 + 4 * count;
        if (masksEnd > n) return GenericError;
        paletteOffset = std::max(paletteOffset, masksEnd);
        h.masks = {ReadLe32(masks), ReadLe32(masks + 4), ReadLe32(masks + 8), 0};
        if (count == 4 || infoSize >= 56) h.masks[3] = ReadLe32(masks + 12);
    }

    if (!h.DirectColour()) {
        const uint32_t full = 1u << h.bitCount;
        const uint32_t wanted = colorsUsed == 0 ? full : std::min(colorsUsed, full);
        const uint64_t fits = (n - std::min<uint64_t>(paletteOffset, n)) / paletteEntrySize;
        palette.count = uint32_t(std::min<uint64_t>(wanted, fits));
        for (uint32_t i = 0; i < palette.count; ++i) {
            const uint8_t* e = d + paletteOffset + i * paletteEntrySize;
            palette.entries[i] = {e[2], e[1], e[0]};
        }
    }
    const uint32_t pixelOffset = ReadLe32(d + 10);
    if (pixelOffset >= fileSize) return GenericError;
    h.pixelOffset = pixelOffset;
    return Ok;
}

// Rows common enough to be copied byte by byte rather than through the bit-field path.
enum class RowLayout { Bgr, Bgrx, Bgra, Indexed8, Other };

RowLayout LayoutOf(const BmpHeader& h) {
    constexpr std::array<uint32_t, 4> kBgr = {0xFF0000, 0xFF00, 0xFF, 0};
    constexpr std::array<uint32_t, 4> kBgra = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    if (h.bitCount == 8 && h.compression == kRgb) return RowLayout::Indexed8;
    if (h.bitCount == 24 && h.masks == kBgr) return RowLayout::Bgr;
    if (h.bitCount == 32 && h.masks == kBgr) return RowLayout::Bgrx;
    if (h.bitCount == 32 && h.masks == kBgra) return RowLayout::Bgra;
    return RowLayout::Other;
}

// Blue, green, red in `Bytes` bytes a pixel, into RGB.
template <int Bytes>
void CopyBgr(const uint8_t* src, uint8_t* dst, int width) {
    for (int x = 0; x < width; ++x, src += Bytes, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

// Blue, green, red, alpha into RGBA; true when any alpha is not zero.
bool CopyBgra(const uint8_t* src, uint8_t* dst, int width) {
    uint8_t alpha = 0;
    for (int x = 0; x < width; ++x, src += 4, dst += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = src[3];
        alpha |= src[3];
    }
    return alpha != 0;
}

Status NewBytes(size_t size, HeldBytes& out) {
    try {
        out = HeldBytes(size);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

class BmpDecoder final : public Decoder {
public:
    BmpDecoder(std::shared_ptr<const FileBytes> file, const BmpHeader& header, const Palette& palette)
        : Decoder(std::move(file), int(header.width), int(header.height)), header(header), palette(palette) {}

    bool HasAlpha() const override { return header.HasAlphaMask(); }

    // A large picture of rows wanted small is shrunk as it decodes (its rows come bottom-up as
    // often as not); one with alpha or runs is decoded whole.
    Status Decode(int minWidth, int minHeight, Raster& out) override {
        const int channels = HasAlpha() ? 4 : 3;
        const bool runs = header.compression == kRle8 || header.compression == kRle4;
        const ShrinkFactors factors = runs || HasAlpha()
            ? ShrinkFactors{}
            : ShrinkFactorsFor(width, height, channels, minWidth, minHeight);
        Raster raster;
        if (Status s = NewShrunkRaster(width, height, channels, factors, raster); s != Ok) return s;
        std::optional<AnyOrderShrinker> shrinker;
        try {
            if (factors.Any()) shrinker.emplace(factors, width, raster);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        const Status decoded = runs ? DecodeRle(raster) : DecodeRows(raster, shrinker ? &*shrinker : nullptr);
        if (decoded != Ok) return decoded;
        if (shrinker) shrinker->Finish();
        out = std::move(raster);
        return Ok;
    }

private:
    uint8_t* Pixel(Raster& out, int64_t fileRow, int64_t x) const {
        const int64_t y = header.topDown ? fileRow : header.height - 1 - fileRow;
        return out.pixels.data() + (size_t(y) * width + size_t(x)) * out.channels;
    }

    void Put(Raster& out, int64_t fileRow, int64_t x, Rgb c) const {
        uint8_t* p = Pixel(out, fileRow, x);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    // The rows of the file missing from its row on, in the grey of missing data.
    [[nodiscard]] bool PaintMissingFileRows(Raster& out, int64_t fileRow) const {
        if (!BacksItsSize(uint64_t(fileRow), uint64_t(header.height), uint64_t(width) * out.channels))
            return false;
        for (; fileRow < header.height; ++fileRow)
            PaintMissing(Pixel(out, fileRow, 0), size_t(width), out.channels);
        return true;
    }

    // Rows the file is too short for are grey; a file without one whole row holds no picture.
    // The rows are read a chunk at a time, so the file's data is never held whole.
    Status DecodeRows(Raster& out, AnyOrderShrinker* shrinker) const {
        const uint64_t bits = uint64_t(header.width) * header.bitCount;
        const uint64_t stride = (bits + 31) / 32 * 4;
        const uint64_t rowBytes = (bits + 7) / 8;
        const uint64_t rows = std::min<uint64_t>(
            header.height, (file->fileSize - header.pixelOffset) / std::max<uint64_t>(stride, 1));
        // The last row may lack its padding.
        const bool lastRowFits =
            header.pixelOffset + rows * stride + rowBytes <= file->fileSize && rows < uint64_t(header.height);
        const uint64_t complete = rows + (lastRowFits ? 1 : 0);
        if (complete == 0) return GenericError;
        // Shrunk, the blocks no row came to are grey.
        if (shrinker ? !BacksItsSize(complete, uint64_t(header.height), uint64_t(width) * out.channels)
                     : !PaintMissingFileRows(out, int64_t(complete)))
            return GenericError;
        const uint64_t chunkRows = std::clamp<uint64_t>(kChunkBytes / stride, 1, complete);
        HeldBytes chunk;
        if (Status s = NewBytes(size_t(chunkRows * stride), chunk); s != Ok) return s;
        const RowLayout layout = LayoutOf(header);
        bool anyAlpha = false;
        for (uint64_t row = 0; row < complete; ++row) {
            const uint64_t inChunk = row % chunkRows;
            if (inChunk == 0) {
                const uint64_t offset = header.pixelOffset + row * stride;
                const size_t length = size_t(std::min(chunkRows * stride, file->fileSize - offset));
                if (Status s = file->ReadAt(offset, chunk.data(), length); s != Ok) return s;
            }
            const uint8_t* src = chunk.data() + inChunk * stride;
            uint8_t* dst = shrinker ? shrinker->Row() : Pixel(out, int64_t(row), 0);
            switch (layout) {
            case RowLayout::Bgr:
                CopyBgr<3>(src, dst, width);
                break;
            case RowLayout::Bgrx:
                CopyBgr<4>(src, dst, width);
                break;
            case RowLayout::Bgra:
                anyAlpha |= CopyBgra(src, dst, width);
                break;
            case RowLayout::Indexed8:
                for (int x = 0; x < width; ++x, dst += 3) {
                    const Rgb c = palette.entries[src[x]];
                    dst[0] = c.r;
                    dst[1] = c.g;
                    dst[2] = c.b;
                }
                break;
            case RowLayout::Other:
                if (header.DirectColour())
                    anyAlpha |= DirectRow(dst, out.channels, src);
                else
                    IndexedRow(dst, src);
                break;
            }
            if (shrinker)
                shrinker->AddPixels(int(header.topDown ? row : header.height - 1 - row), 0, 1, width);
        }
        // A 32-bit picture whose alpha is zero throughout was written without any.
        if (out.channels == 4 && !anyAlpha) {
            for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
        }
        return Ok;
    }

    // Palette indices into RGB at `dst`.
    void IndexedRow(uint8_t* dst, const uint8_t* src) const {
        const uint32_t bpp = header.bitCount;
        const uint32_t perByte = 8 / bpp;
        const uint32_t mask = (1u << bpp) - 1;
        for (int64_t x = 0; x < header.width; ++x, dst += 3) {
            const uint32_t shift = 8 - bpp * (uint32_t(x % perByte) + 1);
            const Rgb c = palette[(src[x / perByte] >> shift) & mask];
            dst[0] = c.r;
            dst[1] = c.g;
            dst[2] = c.b;
        }
    }

    // Bit fields into `channels` a pixel at `dst`; true when any pixel has an alpha other than zero.
    bool DirectRow(uint8_t* dst, int channels, const uint8_t* src) const {
        const Channel r(header.masks[0]), g(header.masks[1]), b(header.masks[2]), a(header.masks[3]);
        const uint32_t bytes = header.bitCount / 8;
        bool anyAlpha = false;
        for (int64_t x = 0; x < header.width; ++x, src += bytes) {
            uint32_t v = 0;
            for (uint32_t i = 0; i < bytes; ++i) v |= uint32_t{src[i]} << (8 * i);
            uint8_t* p = dst + x * channels;
            p[0] = r.Extract(v);
            p[1] = g.Extract(v);
            p[2] = b.Extract(v);
            if (channels == 4) {
                p[3] = a.Extract(v);
                anyAlpha |= p[3] != 0;
            }
        }
        return anyAlpha;
    }

    // Runs, end-of-line, end-of-bitmap, deltas and absolute runs; what they skip stays black,
    // pixels past the right edge are dropped and the data ends where the file does.
    Status DecodeRle(Raster& out) const {
        // Runs are read whole: their data is small beside the picture it makes.
        HeldBytes data;
        if (Status s = NewBytes(size_t(file->fileSize - header.pixelOffset), data); s != Ok) return s;
        if (Status s = file->ReadAt(header.pixelOffset, data.data(), data.size()); s != Ok) return s;
        const uint8_t* d = data.data();
        const size_t n = data.size();
        const bool rle4 = header.compression == kRle4;
        size_t pos = 0;
        int64_t x = 0, row = 0;
        auto put = [&](uint32_t index) {
            if (x < header.width && row < header.height) Put(out, row, x, palette[index]);
            ++x;
        };
        bool ended = false;  // by an end-of-bitmap, not by the file
        while (row < header.height && !ended) {
            // Data that runs out leaves the rest of its row and the rows after it grey.
            if (pos + 2 > n) {
                if (pos == 0) return GenericError;
                if (!PaintMissingFileRows(out, row + 1)) return GenericError;
                if (x < header.width)
                    PaintMissing(Pixel(out, row, x), size_t(header.width - x), out.channels);
                break;
            }
            const uint8_t count = d[pos], value = d[pos + 1];
            pos += 2;
            if (count > 0) {
                for (uint32_t i = 0; i < count; ++i)
                    put(rle4 ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            } else if (value == 0) {
                x = 0;
                ++row;
            } else if (value == 1) {
                ended = true;
            } else if (value == 2) {
                if (pos + 2 > n) continue;
                x += d[pos];
                row += d[pos + 1];
                pos += 2;
            } else {
                const size_t bytes = rle4 ? (value + 1) / 2 : value;
                if (pos + bytes > n) {
                    pos = n;
                    continue;
                }
                for (uint32_t i = 0; i < value; ++i)
                    put(rle4 ? (i % 2 == 0 ? d[pos + i / 2] >> 4 : d[pos + i / 2] & 15) : d[pos + i]);
                // Absolute runs are padded to a 16-bit boundary.
                pos += bytes + (bytes & 1);
            }
        }
        return Ok;
    }

    BmpHeader header;
    Palette palette;
};

}  // namespace

bool IsBmp(const uint8_t* bytes, size_t size) { return size >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

Status OpenBmp(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    BmpHeader header;
    Palette palette;
    if (Status s = ParseHeader(file->data, file->size, file->fileSize, header, palette); s != Ok) return s;
    out = std::make_unique<BmpDecoder>(std::move(file), header, palette);
    return Ok;
}

}  // namespace imaging
