// WMF pictures, with or without the placeable header that gives their size: the records are
// walked up to the end record to find how much of the file can be drawn.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Metafile.h"

namespace imaging {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;

enum Record : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kRestoreDc = 0x0127,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kCreatePenIndirect = 0x02FA,
    kDibCreatePatternBrush = 0x0142,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

int16_t ReadInt16(const uint8_t* p) { return int16_t(ReadLe16(p)); }

bool IsHeader(const uint8_t* p) {
    const uint32_t type = ReadLe16(p), words = ReadLe16(p + 2), version = ReadLe16(p + 4);
    return (type == 1 || type == 2) && words == kHeaderSize / 2 && (version == 0x0100 || version == 0x0300);
}

// Where a bitmap record's device-independent bitmap starts, counted from the record's start.
size_t BitmapOffset(uint32_t function, uint32_t size) {
    switch (function) {
    case kDibCreatePatternBrush:
        return 10;
    case kDibBitBlt:
        return 22;
    case kSetDibToDev:
        return 24;
    case kDibStretchBlt:
        return 26;
    case kStretchDib:
        return 28;
    default:
        return size;
    }
}

// A bitmap whose header is of no known size, or claims more pixels than any picture may have,
// or more colours or (uncompressed) rows than its record holds, is damage: libwmf reads the
// palette and the rows the header claims, a pixel at a time, whatever the record holds (a
// 452-byte file claiming 1024 x 77056 pixels took 10 s).
bool BitmapFits(const uint8_t* record, uint32_t size, uint32_t function) {
    const size_t at = BitmapOffset(function, size);
    if (at + 12 > size) return true;
    const uint32_t header = ReadLe32(record + at);
    if (header != 12 && header < 40) return false;
    const int64_t w = int32_t(ReadLe32(record + at + 4)), h = int32_t(ReadLe32(record + at + 8));
    if (CheckDecodedSize(w, h < 0 ? -h : h) != Ok) return false;
    if (header < 40 || at + 36 > size) return true;
    if (uint64_t(ReadLe32(record + at + 32)) * 4 > size - at) return false;
    const uint32_t bits = ReadLe16(record + at + 14), compression = ReadLe32(record + at + 16);
    constexpr uint32_t kUncompressed = 0, kBitFields = 3;
    if (compression != kUncompressed && compression != kBitFields) return true;
    const uint64_t rowBytes = (uint64_t(w) * bits + 31) / 32 * 4;
    return rowBytes * uint64_t(h < 0 ? -h : h) <= size - at - header;
}

using Extent = std::pair<int64_t, int64_t>;

struct Pen {
    size_t widthAt;                // where its width is in the file
    std::optional<Extent> window;  // the window it is drawn in, when set up before it
};

struct Walk {
    size_t drawnBytes = 0;
    std::pair<int64_t, int64_t> windowOrigin;
    std::optional<Extent> windowExtent;
    std::vector<Pen> pens;
};

// Records are counted in 16-bit words; none may be longer than the header's longest, which
// readers size their buffer by. `window` is the placeable header's frame, if there is one.
Walk WalkRecords(const FileBytes& file, size_t start, uint64_t longestWords, std::optional<Extent> window) {
    Walk walk;
    NestingDepth states;
    uint64_t records = 0;
    size_t pos = start;
    while (pos + 6 <= file.size) {
        const uint8_t* record = file.data + pos;
        const uint64_t words = ReadLe32(record);
        const uint32_t function = ReadLe16(record + 4);
        if (words < 3 || words > longestWords || words * 2 > file.size - pos ||
            ++records > kMaxMetafileRecords)
            break;
        const uint32_t size = uint32_t(words * 2);
        if (function == kEof) {
            pos += size;
            break;
        }
        if (function == kSaveDc && !states.Save()) break;
        if (function == kRestoreDc && size >= 8) states.Restore(-int64_t(ReadInt16(record + 6)));
        if (!BitmapFits(record, size, function)) break;
        // The first window set up is the picture's; later ones draw parts of it.
        if (function == kSetWindowOrg && size >= 10 && !walk.windowExtent)
            walk.windowOrigin = {ReadInt16(record + 8), ReadInt16(record + 6)};
        if (function == kSetWindowExt && size >= 10) {
            window = {ReadInt16(record + 8), ReadInt16(record + 6)};
            if (!walk.windowExtent) walk.windowExtent = window;
        }
        if (function == kCreatePenIndirect && size >= 10) walk.pens.push_back({pos + 8, window});
        pos += size;
    }
    walk.drawnBytes = pos;
    return walk;
}

// The pens' widths and the windows they are drawn in; a pen set up before any window is
// measured against the picture's frame, and one with neither is left as it is.
std::vector<MetafilePen> PenWidths(const std::vector<Pen>& pens, const std::optional<Extent>& frame) {
    std::vector<MetafilePen> widths;
    for (const Pen& pen : pens) {
        const std::optional<Extent> window = pen.window ? pen.window : frame;
        if (window)
            widths.push_back(
                {pen.widthAt, double(std::abs(window->first)), double(std::abs(window->second))});
    }
    return widths;
}

}  // namespace

bool IsWmf(const uint8_t* bytes, size_t size) {
    if (size >= 4 && ReadLe32(bytes) == kPlaceableKey) return true;
    return size >= 6 && IsHeader(bytes);
}

Status OpenWmf(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsWmf(file->data, file->size)) return UnknownImageFormat;
    const bool placeable = ReadLe32(file->data) == kPlaceableKey;
    const size_t start = placeable ? kPlaceableSize : 0;
    if (file->size < start + kHeaderSize || !IsHeader(file->data + start)) return GenericError;
    const uint8_t* header = file->data + start;
    const uint64_t longest = ReadLe32(header + 12);
    if (longest * 2 > file->size) return GenericError;
    const uint8_t* p = file->data;
    std::optional<Extent> frameExtent;
    if (placeable) frameExtent = {ReadInt16(p + 10) - ReadInt16(p + 6), ReadInt16(p + 12) - ReadInt16(p + 8)};
    const Walk walk = WalkRecords(*file, start + kHeaderSize, longest, frameExtent);
    if (walk.drawnBytes == start + kHeaderSize) return GenericError;
    if (!frameExtent) frameExtent = walk.windowExtent;

    // Without a placeable header the window is all there is: its units taken as pixels, and
    // as points by the renderer.
    double perInch = 72, left = 0, top = 0, right = 0, bottom = 0;
    if (placeable) {
        perInch = ReadLe16(p + 14);
        if (perInch == 0) return GenericError;
        left = ReadInt16(p + 6), top = ReadInt16(p + 8), right = ReadInt16(p + 10),
        bottom = ReadInt16(p + 12);
    } else if (walk.windowExtent) {
        left = double(walk.windowOrigin.first), top = double(walk.windowOrigin.second);
        right = left + double(walk.windowExtent->first), bottom = top + double(walk.windowExtent->second);
    }
    const double toPoints = 72 / perInch;
    const MetafileFrame frame{std::min(left, right) * toPoints, std::min(top, bottom) * toPoints,
                              std::max(left, right) * toPoints, std::max(top, bottom) * toPoints};
    const double pixelsAnInch = placeable ? perInch : 96;
    const int64_t w = PixelsAt96Dpi(int64_t(std::abs(right - left)), pixelsAnInch);
    const int64_t h = PixelsAt96Dpi(int64_t(std::abs(bottom - top)), pixelsAnInch);
    return OpenMetafile(std::move(file), MetafileFormat::Wmf, walk.drawnBytes, frame, w, h, out,
                        PenWidths(walk.pens, frameExtent));
}

}  // namespace imaging
