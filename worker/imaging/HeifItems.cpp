#include "worker/imaging/HeifItems.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace imaging {
namespace {

// Bytes read in order; every read past the end fails and leaves the reader failed.
struct Bytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool ok = true;

    bool Has(uint64_t n) const { return ok && n <= size - at; }
    uint64_t Read(int bytes) {
        if (!Has(uint64_t(bytes))) {
            ok = false;
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | data[at++];
        return value;
    }
    void Skip(uint64_t n) {
        if (Has(n))
            at += size_t(n);
        else
            ok = false;
    }
};

struct Box {
    char type[4] = {};
    Bytes body;  // after the box's header
};

// The next box of `in`, which moves past it; nullopt at the end or when the box runs past it.
std::optional<Box> NextBox(Bytes& in) {
    if (!in.Has(8)) return std::nullopt;
    uint64_t length = in.Read(4), header = 8;
    Box box;
    std::memcpy(box.type, in.data + in.at, 4);
    in.at += 4;
    if (length == 1) {
        length = in.Read(8), header = 16;
    } else if (length == 0) {
        length = header + (in.size - in.at);
    }
    if (!in.ok || length < header || !in.Has(length - header)) return std::nullopt;
    box.body = Bytes{in.data + in.at, size_t(length - header)};
    in.at += size_t(length - header);
    return box;
}

bool Is(const Box& box, const char* type) { return std::memcmp(box.type, type, 4) == 0; }

// Enough for an overlay's descriptor up to its output size in 32 bits.
constexpr size_t kStartBytes = 18;
// More derived pictures than a file of real photographs holds; beyond it a file is refused.
constexpr size_t kMaxDerived = 256;
// Property indices have 15 bits.
constexpr size_t kMaxProperties = 0x7fff;

struct Extent {
    uint64_t offset = 0, length = 0;
};
struct Location {
    int method = 0;
    std::vector<Extent> extents;
};

// The locations of the `wanted` items; of their extents only the first few, since only the start
// of their data is read.
bool ReadLocations(Bytes in, const std::map<uint32_t, size_t>& wanted, std::map<uint32_t, Location>& out) {
    const int version = int(in.Read(1));
    in.Skip(3);
    const int sizes = int(in.Read(2));
    const int offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
    const int indexSize = version >= 1 ? sizes & 15 : 0;
    const uint64_t count = in.Read(version < 2 ? 2 : 4);
    for (uint64_t i = 0; i < count && in.ok; ++i) {
        const auto item = uint32_t(in.Read(version < 2 ? 2 : 4));
        Location location;
        if (version >= 1) location.method = int(in.Read(2) & 15);
        in.Skip(2);  // data reference
        const uint64_t base = in.Read(baseSize);
        const uint64_t extents = in.Read(2);
        for (uint64_t e = 0; e < extents && in.ok; ++e) {
            in.Skip(uint64_t(indexSize));
            const uint64_t offset = in.Read(offsetSize), length = in.Read(lengthSize);
            if (offset > UINT64_MAX - base) return false;
            if (location.extents.size() < kStartBytes) location.extents.push_back({base + offset, length});
        }
        if (wanted.count(item)) out[item] = std::move(location);
    }
    return in.ok;
}

// The first `want` bytes of an item's data (fewer when it holds fewer), from its extents in the
// file (method 0) or in the 'idat' box (method 1).
bool ReadItemStart(const Location& location, const Bytes& file, const Bytes& idat, uint8_t* out, size_t want,
                   size_t& got) {
    if (location.method > 1) return false;
    const Bytes& source = location.method == 0 ? file : idat;
    got = 0;
    for (const Extent& extent : location.extents) {
        if (got == want) break;
        if (extent.offset > source.size) return false;
        const uint64_t rest = source.size - extent.offset;
        const uint64_t length = extent.length == 0 ? rest : extent.length;
        if (length > rest) return false;
        const size_t n = size_t(std::min<uint64_t>(length, want - got));
        std::memcpy(out + got, source.data + extent.offset, n);
        got += n;
    }
    return true;
}

// A grid holds version, flags, rows and columns before its output size; an overlay holds
// version, flags and its four 16-bit fill values.
bool ReadOutputSize(const uint8_t* start, size_t got, size_t sizeAt, DerivedPicture& picture) {
    Bytes in{start, got};
    in.Skip(1);
    const int bytes = in.Read(1) & 1 ? 4 : 2;
    in.at = std::min(sizeAt, got);
    if (sizeAt > got) in.ok = false;
    picture.width = uint32_t(in.Read(bytes));
    picture.height = uint32_t(in.Read(bytes));
    return in.ok;
}

}  // namespace

bool ReadDerivedPictures(const uint8_t* data, size_t size, std::vector<DerivedPicture>& out) {
    out.clear();
    const Bytes file{data, size};
    Bytes top = file;
    std::optional<Box> meta;
    while (auto box = NextBox(top))
        if (Is(*box, "meta")) {
            meta = box;
            break;
        }
    if (!meta) return true;  // nothing libheif could decode either
    meta->body.Skip(4);
    std::optional<Bytes> iloc, iinf, iprp;
    Bytes idat{nullptr, 0};
    while (auto box = NextBox(meta->body)) {
        if (Is(*box, "iloc")) iloc = box->body;
        if (Is(*box, "iinf")) iinf = box->body;
        if (Is(*box, "iprp")) iprp = box->body;
        if (Is(*box, "idat")) idat = box->body;
    }
    if (!iinf) return true;

    std::map<uint32_t, size_t> sizeAt;  // derived items, and where their output size starts
    Bytes in = *iinf;
    const int version = int(in.Read(1));
    in.Skip(3);
    in.Skip(version == 0 ? 2 : 4);
    while (auto entry = NextBox(in)) {
        if (!Is(*entry, "infe")) continue;
        Bytes e = entry->body;
        const int entryVersion = int(e.Read(1));
        e.Skip(3);
        if (entryVersion < 2) continue;
        const auto item = uint32_t(e.Read(entryVersion == 2 ? 2 : 4));
        e.Skip(2);  // protection
        if (!e.Has(4)) return false;
        if (std::memcmp(e.data + e.at, "grid", 4) == 0) sizeAt[item] = 4;
        if (std::memcmp(e.data + e.at, "iovl", 4) == 0) sizeAt[item] = 10;
        if (sizeAt.size() > kMaxDerived) return false;
    }
    if (!in.ok) return false;
    if (sizeAt.empty()) return true;

    std::vector<Bytes> properties;  // an 'ispe' box's body, or a failed reader for other boxes
    std::map<uint32_t, std::vector<uint32_t>> associations;
    for (Bytes children = iprp.value_or(Bytes{}); auto child = NextBox(children);) {
        Bytes c = child->body;
        if (Is(*child, "ipco")) {
            std::optional<Box> property;
            while (properties.size() < kMaxProperties && (property = NextBox(c)))
                properties.push_back(Is(*property, "ispe") ? property->body : Bytes{nullptr, 0, 0, false});
        } else if (Is(*child, "ipma")) {
            const int ipmaVersion = int(c.Read(1));
            const bool wide = c.Read(3) & 1;
            const uint64_t count = c.Read(4);
            for (uint64_t i = 0; i < count && c.ok; ++i) {
                const auto item = uint32_t(c.Read(ipmaVersion < 1 ? 2 : 4));
                const uint64_t n = c.Read(1);
                for (uint64_t a = 0; a < n && c.ok; ++a) {
                    const auto index = uint32_t(c.Read(wide ? 2 : 1) & (wide ? 0x7fff : 0x7f));
                    if (sizeAt.count(item)) associations[item].push_back(index);
                }
            }
            if (!c.ok) return false;
        }
    }

    std::map<uint32_t, Location> locations;
    if (!iloc || !ReadLocations(*iloc, sizeAt, locations)) return false;
    for (const auto& [item, at] : sizeAt) {
        DerivedPicture picture;
        picture.item = item;
        const auto location = locations.find(item);
        if (location == locations.end()) return false;
        uint8_t start[kStartBytes] = {};
        size_t got = 0;
        if (!ReadItemStart(location->second, file, idat, start, sizeof start, got) ||
            !ReadOutputSize(start, got, at, picture))
            return false;
        for (uint32_t index : associations[item]) {
            if (index == 0 || index > properties.size() || !properties[index - 1].ok) continue;
            Bytes ispe = properties[index - 1];
            ispe.Skip(4);
            picture.itemWidth = uint32_t(ispe.Read(4));
            picture.itemHeight = uint32_t(ispe.Read(4));
            if (!ispe.ok) return false;
        }
        out.push_back(picture);
    }
    return true;
}

}  // namespace imaging
