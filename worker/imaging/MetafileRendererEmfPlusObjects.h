#pragma once
// The objects EMF+ records draw with (brushes, pens, paths, regions, images, fonts and string
// formats), read from their bytes into what cairo draws.
#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "worker/imaging/MetafileRenderer.h"

namespace imaging::emfplus {

// Little-endian fields read in turn from a record; reading past its end marks it damaged and
// gives zeros.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return int32_t(U32()); }
    int16_t I16() { return int16_t(U16()); }
    float F32();
    // The next `count` bytes, or null (and damaged) when fewer are left.
    const uint8_t* Take(size_t count);
    void Skip(size_t count) { Take(count); }
    // Whether `count` items of `itemSize` bytes fit in what is left.
    bool Holds(uint64_t count, uint64_t itemSize) const { return count * itemSize <= Left(); }
    size_t Left() const { return damaged ? 0 : size - pos; }
    bool Damaged() const { return damaged; }
    void MarkDamaged() { damaged = true; }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool damaged = false;
};

struct PointF {
    double x = 0, y = 0;
};
struct RectF {
    double x = 0, y = 0, w = 0, h = 0;
};

// Points of a record: 4-byte floats, 2-byte integers (compressed) or offsets from the point
// before (relative), as the record's flags say.
enum class PointForm { Float, Short, Relative };
PointForm PointFormOf(uint16_t flags);
std::vector<PointF> ReadPoints(Reader& in, uint32_t count, PointForm form);
RectF ReadRect(Reader& in, bool compressed);
cairo_matrix_t ReadMatrix(Reader& in);

// Bounds on what one object or record may hold before it counts as damaged.
constexpr uint32_t kMaxPoints = 1000000;
constexpr uint32_t kMaxRegionDepth = 1000;

// A fill: a cairo pattern in the brush's own space (world units), or for a hatch, in pixels
// of the reference device.
struct Brush {
    std::shared_ptr<cairo_pattern_t> pattern;
    bool inDevicePixels = false;
};
// A solid colour from 0xAARRGGBB.
Brush SolidBrush(uint32_t argb);

enum class Unit : uint32_t {
    World = 0,
    Display = 1,
    Pixel = 2,
    Point = 3,
    Inch = 4,
    Document = 5,
    Millimetre = 6
};
// Reference device pixels in one `unit` at `dpi`; world units count as pixels.
double PixelsPer(Unit unit, double dpi);

struct Pen {
    Brush brush;
    double width = 1;
    Unit unit = Unit::World;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    double miterLimit = 10;
    std::vector<double> dashes;  // in pen widths
    double dashOffset = 0;
};

// Path points as GDI+ keeps them: a type a point (start, line or Bézier, and flags).
struct Path {
    std::vector<PointF> points;
    std::vector<uint8_t> types;
};
// Adds the path to cairo's current path, in its current user space.
void AppendPath(cairo_t* cr, const Path& path);

// A tree of rectangles and paths combined by set operations.
struct Region {
    struct Node {
        uint32_t type = 0;
        RectF rect;
        Path path;
        int left = -1, right = -1;  // children of a combining node
    };
    std::vector<Node> nodes;  // the root first
};

struct Image {
    std::shared_ptr<cairo_surface_t> surface;  // ARGB32; null for what is not drawn (metafiles)
};

struct Font {
    std::string family;  // UTF-8
    double emSize = 0;
    Unit unit = Unit::World;
    bool bold = false, italic = false, underline = false, strikeout = false;
};

struct StringFormat {
    uint32_t flags = 0;
    uint32_t alignment = 0, lineAlignment = 0;  // near, centre, far
};

using Object = std::variant<std::monostate, Brush, Pen, Path, Region, Image, Font, StringFormat>;

// Reads an object of that type; monostate for a type not drawn with (attributes, caps) and
// for a damaged one, which `in` then says.
Object ReadObject(Reader& in, uint32_t type, EmbeddedPictureDecoder decode);

std::string Utf8(const uint8_t* utf16, size_t chars);

}  // namespace imaging::emfplus
