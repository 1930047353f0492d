// EMF pictures, EMF+ records included: the header gives the nominal size, and the records
// are walked up to the end record to find how much of the file can be drawn.
#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Metafile.h"

namespace imaging {
namespace {

constexpr size_t kHeaderSize = 88;
constexpr size_t kSignatureOffset = 40;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"

enum Record : uint32_t {
    kHeader = 1,
    kEof = 14,
    kSaveDc = 33,
    kRestoreDc = 34,
    kComment = 70,
    kBitBlt = 76,
    kStretchBlt = 77,
    kSetDiBitsToDevice = 80,
    kStretchDiBits = 81,
    kAlphaBlend = 114,
    kTransparentBlt = 116,
};

constexpr uint32_t kEmfPlusComment = 0x2B464D45;  // "EMF+"
enum PlusRecord : uint16_t {
    kPlusHeader = 0x4001,
    kPlusSave = 0x4025,
    kPlusRestore = 0x4026,
    kPlusBeginContainer = 0x4027,
    kPlusBeginContainerNoParams = 0x4028,
    kPlusEndContainer = 0x4029
};

int32_t ReadInt32(const uint8_t* p) { return int32_t(ReadLe32(p)); }

// Where a bitmap record keeps the offset of its bitmap header.
size_t BitmapInfoOffset(uint32_t type) {
    switch (type) {
    case kStretchDiBits:
    case kSetDiBitsToDevice:
        return 48;
    case kBitBlt:
    case kStretchBlt:
    case kAlphaBlend:
    case kTransparentBlt:
        return 84;
    default:
        return 0;
    }
}

// A bitmap whose header claims more pixels than any picture may have is damage; one without a
// header (a plain fill) or inside the record's bytes passes.
bool BitmapFits(const uint8_t* record, uint32_t size, uint32_t type) {
    const size_t at = BitmapInfoOffset(type);
    if (at == 0 || at + 8 > size) return true;
    const uint32_t offset = ReadLe32(record + at), bytes = ReadLe32(record + at + 4);
    if (bytes == 0) return true;
    if (uint64_t(offset) + 12 > size || uint64_t(offset) + bytes > size) return false;
    const int64_t w = ReadInt32(record + offset + 4), h = ReadInt32(record + offset + 8);
    return CheckDecodedSize(w, h < 0 ? -h : h) == Ok;
}

struct Walk {
    size_t drawnBytes = 0;
    bool dual = false;  // its GDI records draw what its EMF+ records do
    NestingDepth states, plusStates;
    uint64_t records = 0;
};

enum class PlusRecords { Fit, Damaged, PastBounds };

// The EMF+ records a comment carries: each saved state or container counts towards the nesting.
PlusRecords CheckPlusRecords(const uint8_t* data, uint32_t size, Walk& walk) {
    for (uint32_t pos = 0; pos + 12 <= size;) {
        const uint32_t type = ReadLe16(data + pos), length = ReadLe32(data + pos + 4);
        if (++walk.records > kMaxMetafileRecords) return PlusRecords::PastBounds;
        if (length < 12 || length > size - pos) return PlusRecords::Damaged;
        if (type == kPlusHeader) walk.dual = ReadLe16(data + pos + 2) & 1;
        if (type == kPlusSave || type == kPlusBeginContainer || type == kPlusBeginContainerNoParams) {
            if (!walk.plusStates.Save()) return PlusRecords::PastBounds;
        } else if (type == kPlusRestore || type == kPlusEndContainer) {
            walk.plusStates.Restore();
        }
        pos += length;
    }
    return PlusRecords::Fit;
}

// The records that can be drawn: up to the end record, or up to the first record that is cut
// off, malformed or past the bounds.
Walk WalkRecords(const FileBytes& file, size_t headerSize) {
    Walk walk;
    size_t pos = headerSize;
    while (pos + 8 <= file.size) {
        const uint8_t* record = file.data + pos;
        const uint32_t type = ReadLe32(record), size = ReadLe32(record + 4);
        if (size < 8 || size % 4 != 0 || size > file.size - pos || ++walk.records > kMaxMetafileRecords)
            break;
        if (type == kEof) {
            pos += size;
            break;
        }
        if (type == kSaveDc && !walk.states.Save()) break;
        // A negative level counts back from the current state; a positive one names a state.
        if (type == kRestoreDc && size >= 12) walk.states.Restore(-int64_t(ReadInt32(record + 8)));
        if (!BitmapFits(record, size, type)) break;
        // Damaged EMF+ records end a file of them; a dual file's GDI records draw on.
        if (type == kComment && size >= 16 && ReadLe32(record + 12) == kEmfPlusComment) {
            const PlusRecords plus = CheckPlusRecords(record + 16, size - 16, walk);
            if (plus == PlusRecords::PastBounds || (plus == PlusRecords::Damaged && !walk.dual)) break;
        }
        pos += size;
    }
    walk.drawnBytes = pos;
    return walk;
}

}  // namespace

bool IsEmf(const uint8_t* bytes, size_t size) {
    return size >= kSignatureOffset + 4 && ReadLe32(bytes) == kHeader &&
        ReadLe32(bytes + kSignatureOffset) == kSignature;
}

Status OpenEmf(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsEmf(file->data, file->size)) return UnknownImageFormat;
    const uint8_t* header = file->data;
    const uint32_t headerSize = file->size >= 8 ? ReadLe32(header + 4) : 0;
    if (headerSize < kHeaderSize || headerSize % 4 != 0 || headerSize > file->size) return GenericError;
    // The frame is in hundredths of a millimetre; a writer that left it empty still gives the
    // bounds, in pixels of its device.
    MetafileFrame frame{double(ReadInt32(header + 24)), double(ReadInt32(header + 28)),
                        double(ReadInt32(header + 32)), double(ReadInt32(header + 36))};
    int64_t w = int64_t(frame.right - frame.left), h = int64_t(frame.bottom - frame.top);
    if (w > 0 && h > 0) {
        w = PixelsAt96Dpi(w, 2540.0);
        h = PixelsAt96Dpi(h, 2540.0);
    } else {
        constexpr double kHundredthsAPixel = 2540.0 / 96;
        frame = {ReadInt32(header + 8) * kHundredthsAPixel, ReadInt32(header + 12) * kHundredthsAPixel,
                 (ReadInt32(header + 16) + 1.0) * kHundredthsAPixel,
                 (ReadInt32(header + 20) + 1.0) * kHundredthsAPixel};
        w = int64_t(ReadInt32(header + 16)) - ReadInt32(header + 8) + 1;
        h = int64_t(ReadInt32(header + 20)) - ReadInt32(header + 12) + 1;
    }
    const Walk walk = WalkRecords(*file, headerSize);
    // Not even an end record: nothing was written, or the first record is damaged.
    if (walk.drawnBytes == headerSize) return GenericError;
    return OpenMetafile(std::move(file), MetafileFormat::Emf, walk.drawnBytes, frame, w, h, out);
}

}  // namespace imaging
