#include "worker/imaging/JpegScans.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imaging {
namespace {

// The natural-order position of each zigzag index.
constexpr std::array<int, 64> kNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

size_t Be16(const uint8_t* p) { return size_t(p[0]) << 8 | p[1]; }

// One past the entropy-coded data that starts at `p`: the next marker that is not a
// stuffed byte or a restart marker, or the end of the data.
size_t EntropyEnd(const uint8_t* data, size_t p, size_t size) {
    while (p < size) {
        const void* found = std::memchr(data + p, 0xFF, size - p);
        if (!found) return size;
        p = size_t(static_cast<const uint8_t*>(found) - data);
        if (p + 1 >= size) return size;
        const uint8_t marker = data[p + 1];
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))
            p += 2;
        else if (marker == 0xFF)
            p += 1;
        else
            return p;
    }
    return size;
}

bool ReadScanHeader(const uint8_t* segment, size_t length, JpegScan& scan) {
    if (length < 1) return false;
    const size_t count = segment[0];
    if (length < 1 + 2 * count + 3 || count == 0) return false;
    for (size_t i = 0; i < count; ++i) scan.components.push_back(segment[1 + 2 * i]);
    const uint8_t* rest = segment + 1 + 2 * count;
    scan.ss = rest[0];
    scan.se = rest[1];
    scan.ah = rest[2] >> 4;
    scan.al = rest[2] & 15;
    return scan.ss <= scan.se && scan.se < 64;
}

// What the kept scans have brought of one coefficient of one component.
struct CoefficientState {
    int bits = -1;        // the Al of the last kept scan, -1 before any
    bool broken = false;  // a scan of it was dropped: later ones cannot follow
};

}  // namespace

bool ListJpegPieces(const uint8_t* data, size_t size, size_t& headerEnd, std::vector<JpegPiece>& pieces) {
    pieces.clear();
    headerEnd = 0;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t p = 2;
    while (p + 2 <= size) {
        if (data[p] != 0xFF) return false;
        const uint8_t marker = data[p + 1];
        if (marker == 0xFF) {  // fill byte
            ++p;
            continue;
        }
        if (marker == 0xD9) return headerEnd != 0;
        if (p + 4 > size) return false;
        const size_t end = p + 2 + Be16(data + p + 2);
        if (end > size || end < p + 4) return false;
        JpegPiece piece;
        piece.start = p;
        piece.end = end;
        if (marker == 0xDA) {
            if (!ReadScanHeader(data + p + 4, end - p - 4, piece.info)) return false;
            piece.scan = true;
            piece.end = EntropyEnd(data, end, size);
            if (headerEnd == 0) headerEnd = p;
        }
        p = piece.end;
        if (headerEnd != 0) pieces.push_back(std::move(piece));
    }
    return false;
}

uint64_t BandCoefficients(int ss, int se) {
    uint64_t band = 0;
    for (int k = std::max(ss, 0); k <= se && k < 64; ++k) band |= uint64_t{1} << kNaturalOrder[k];
    return band;
}

uint64_t CoefficientsRead(int scaledSize) {
    // The reduced IDCTs read these rows and columns: 2 and 4 points skip some, 3, 5, 6 and 7
    // points take the first ones.
    uint8_t lines = 0xFF;
    switch (scaledSize) {
    case 1:
        lines = 0b00000001;
        break;
    case 2:
        lines = 0b10101011;
        break;
    case 3:
        lines = 0b00000111;
        break;
    case 4:
        lines = 0b11101111;
        break;
    case 5:
        lines = 0b00011111;
        break;
    case 6:
        lines = 0b00111111;
        break;
    case 7:
        lines = 0b01111111;
        break;
    default:
        break;
    }
    uint64_t read = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if ((lines >> r & 1) && (lines >> c & 1)) read |= uint64_t{1} << (r * 8 + c);
    return read;
}

std::vector<uint8_t> KeepNeededScans(const uint8_t* data, size_t size,
                                     const std::vector<ComponentNeed>& needs,
                                     std::vector<uint64_t>* refined) {
    size_t headerEnd = 0;
    std::vector<JpegPiece> pieces;
    if (!ListJpegPieces(data, size, headerEnd, pieces)) return {};

    std::vector<std::array<CoefficientState, 64>> states(needs.size());
    auto indexOf = [&](int id) {
        for (size_t i = 0; i < needs.size(); ++i)
            if (needs[i].id == id) return int(i);
        return -1;
    };
    std::vector<bool> kept(pieces.size(), true);
    std::vector<uint64_t> refinedMasks(needs.size(), 0);
    bool dropped = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].scan) continue;
        const JpegScan& scan = pieces[i].info;
        bool needed = false, follows = true;
        for (int id : scan.components) {
            const int c = indexOf(id);
            if (c < 0) return {};
            const bool precise = scan.ss == 0 || scan.ah == 0 || scan.al >= needs[c].acBit;
            for (int k = scan.ss; k <= scan.se; ++k) {
                needed |= precise && (needs[c].coefficients >> kNaturalOrder[k] & 1) != 0;
                const CoefficientState& state = states[c][k];
                follows &= !state.broken && (scan.ah == 0 ? state.bits < 0 : state.bits == scan.ah);
            }
        }
        kept[i] = needed && follows;
        dropped |= !kept[i];
        for (int id : scan.components) {
            for (int k = scan.ss; k <= scan.se; ++k) {
                CoefficientState& state = states[indexOf(id)][k];
                if (kept[i])
                    state.bits = scan.al;
                else
                    state.broken = true;
                if (kept[i] && scan.ah > 0) refinedMasks[indexOf(id)] |= uint64_t{1} << kNaturalOrder[k];
            }
        }
    }
    if (!dropped) return {};
    if (refined) *refined = refinedMasks;

    std::vector<uint8_t> copy;
    try {
        copy.reserve(size);
        copy.insert(copy.end(), data, data + headerEnd);
        for (size_t i = 0; i < pieces.size(); ++i)
            if (kept[i]) copy.insert(copy.end(), data + pieces[i].start, data + pieces[i].end);
        copy.insert(copy.end(), {0xFF, 0xD9});
    } catch (const std::bad_alloc&) {
        return {};
    }
    return copy;
}

}  // namespace imaging
