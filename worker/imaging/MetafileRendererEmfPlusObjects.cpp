#include "worker/imaging/MetafileRendererEmfPlusObjects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/MetafileRendererCairo.h"

namespace imaging::emfplus {

uint8_t Reader::U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t Reader::U16() {
    const uint8_t* p = Take(2);
    return p ? uint16_t(ReadLe16(p)) : 0;
}

uint32_t Reader::U32() {
    const uint8_t* p = Take(4);
    return p ? ReadLe32(p) : 0;
}

// A coordinate that is not a number would put cairo's context in an error state for good.
float Reader::F32() {
    const float v = std::bit_cast<float>(U32());
    if (std::isfinite(v)) return v;
    damaged = true;
    return 0;
}

const uint8_t* Reader::Take(size_t count) {
    if (damaged || count > size - pos) {
        damaged = true;
        return nullptr;
    }
    const uint8_t* p = data + pos;
    pos += count;
    return p;
}

namespace {

enum BrushType : uint32_t { kSolid = 0, kHatch = 1, kTexture = 2, kPathGradient = 3, kLinearGradient = 4 };
enum BrushData : uint32_t {
    kBrushPath = 0x01,
    kBrushTransform = 0x02,
    kPresetColours = 0x04,
    kBlendFactorsH = 0x08,
    kBlendFactorsV = 0x10,
};
enum ObjectType : uint32_t {
    kBrushObject = 1,
    kPenObject = 2,
    kPathObject = 3,
    kRegionObject = 4,
    kImageObject = 5,
    kFontObject = 6,
    kStringFormatObject = 7,
};
enum RegionNode : uint32_t {
    kAnd = 1,
    kComplement = 5,
    kRectNode = 0x10000000,
    kPathNode = 0x10000001,
    kEmptyNode = 0x10000002,
    kInfiniteNode = 0x10000003,
};

std::shared_ptr<cairo_pattern_t> Shared(cairo_pattern_t* pattern) { return {pattern, CairoDeleter()}; }

void AddStop(cairo_pattern_t* pattern, double offset, uint32_t argb) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, (argb >> 16 & 255) / 255.0, (argb >> 8 & 255) / 255.0,
                                      (argb & 255) / 255.0, (argb >> 24) / 255.0);
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double c = (a >> shift & 255) * (1 - t) + (b >> shift & 255) * t;
        out |= uint32_t(std::lround(c)) << shift;
    }
    return out;
}

cairo_extend_t Extend(int32_t wrapMode) {
    switch (wrapMode) {
    case 0:
        return CAIRO_EXTEND_REPEAT;
    case 1:
    case 2:
    case 3:
        return CAIRO_EXTEND_REFLECT;
    default:
        return CAIRO_EXTEND_PAD;
    }
}

// A brush's own transform maps its space into world units; cairo's pattern matrix goes back.
bool SetPatternTransform(cairo_pattern_t* pattern, cairo_matrix_t transform) {
    for (double v : {transform.xx, transform.yx, transform.xy, transform.yy, transform.x0, transform.y0})
        if (!std::isfinite(v)) return false;
    if (cairo_matrix_invert(&transform) != CAIRO_STATUS_SUCCESS) return false;
    cairo_pattern_set_matrix(pattern, &transform);
    return true;
}

// The 8 x 8 cell of the hatches drawn as lines; the others (percentages, weaves, bricks ...)
// are drawn as their two colours mixed by how much of the cell each takes.
Brush HatchBrush(uint32_t style, uint32_t fore, uint32_t back) {
    static constexpr double kPercent[] = {0.05, 0.10, 0.20, 0.25, 0.30, 0.40,
                                          0.50, 0.60, 0.70, 0.75, 0.80, 0.90};
    if (style > 5) {
        const double share = style - 6 < std::size(kPercent) ? kPercent[style - 6] : 0.5;
        return SolidBrush(Mix(back, fore, share));
    }
    const CairoSurface cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
    if (cairo_surface_status(cell.get()) != CAIRO_STATUS_SUCCESS) return {};
    const auto premultiplied = [](uint32_t argb) {
        const uint32_t a = argb >> 24;
        const auto c = [a](uint32_t v) { return (v * a + 127) / 255; };
        return a << 24 | c(argb >> 16 & 255) << 16 | c(argb >> 8 & 255) << 8 | c(argb & 255);
    };
    uint8_t* pixels = cairo_image_surface_get_data(cell.get());
    const int stride = cairo_image_surface_get_stride(cell.get());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool horizontal = y == 0, vertical = x == 0, forward = x == y, backward = x == 7 - y;
            const bool on = style == 0 ? horizontal
                : style == 1           ? vertical
                : style == 2           ? forward
                : style == 3           ? backward
                : style == 4           ? horizontal || vertical
                                       : forward || backward;
            const uint32_t pixel = premultiplied(on ? fore : back);
            std::memcpy(pixels + y * stride + x * 4, &pixel, 4);
        }
    cairo_surface_mark_dirty(cell.get());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell.get());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return {Shared(pattern), true};
}

// Positions (0 to 1) and what each blends: colours of their own, or a share of the end colour.
void ReadBlend(Reader& in, uint32_t flags, uint32_t start, uint32_t end, cairo_pattern_t* pattern) {
    if (!(flags & (kPresetColours | kBlendFactorsH | kBlendFactorsV))) {
        AddStop(pattern, 0, start);
        AddStop(pattern, 1, end);
        return;
    }
    const uint32_t count = in.U32();
    if (count > kMaxPoints || !in.Holds(count, 8)) return in.MarkDamaged();
    std::vector<double> positions(count);
    for (double& p : positions) p = std::clamp<double>(in.F32(), 0, 1);
    for (uint32_t i = 0; i < count; ++i) {
        if (flags & kPresetColours)
            AddStop(pattern, positions[i], in.U32());
        else
            AddStop(pattern, positions[i], Mix(start, end, std::clamp<double>(in.F32(), 0, 1)));
    }
}

Image ReadImage(Reader& in, EmbeddedPictureDecoder decode);

Brush ReadBrush(Reader& in, EmbeddedPictureDecoder decode) {
    in.U32();  // version
    const uint32_t type = in.U32();
    if (type == kSolid) return SolidBrush(in.U32());
    if (type == kHatch) {
        const uint32_t style = in.U32(), fore = in.U32(), back = in.U32();
        return HatchBrush(style, fore, back);
    }
    const uint32_t flags = in.U32();
    const int32_t wrap = in.I32();
    if (type == kLinearGradient) {
        const RectF rect = ReadRect(in, false);
        const uint32_t start = in.U32(), end = in.U32();
        in.Skip(8);
        const cairo_matrix_t transform =
            flags & kBrushTransform ? ReadMatrix(in) : cairo_matrix_t{1, 0, 0, 1, 0, 0};
        // From the rectangle's left side to its right: the gradient's angle is in its transform.
        const Brush brush{Shared(cairo_pattern_create_linear(rect.x, rect.y, rect.x + rect.w, rect.y))};
        ReadBlend(in, flags, start, end, brush.pattern.get());
        cairo_pattern_set_extend(brush.pattern.get(), Extend(wrap));
        if (in.Damaged() || !SetPatternTransform(brush.pattern.get(), transform)) return {};
        return brush;
    }
    if (type == kPathGradient) {
        // Drawn as a radial gradient from the centre colour to the first surrounding one, over
        // the ellipse that the boundary's bounding box holds.
        const uint32_t centre = in.U32();
        const PointF at{in.F32(), in.F32()};
        const uint32_t colours = in.U32();
        if (colours == 0 || !in.Holds(colours, 4)) return in.MarkDamaged(), Brush{};
        const uint32_t surround = in.U32();
        in.Skip((colours - 1) * size_t{4});
        std::vector<PointF> boundary;
        if (flags & kBrushPath) {
            const uint32_t bytes = in.U32();
            const uint8_t* data = in.Take(bytes);
            if (!data) return {};
            Reader path(data, bytes);
            const Object read = ReadObject(path, kPathObject, decode);
            if (const auto* p = std::get_if<Path>(&read)) boundary = p->points;
        } else {
            const uint32_t count = in.U32();
            if (count > kMaxPoints) return in.MarkDamaged(), Brush{};
            boundary = ReadPoints(in, count, PointForm::Float);
        }
        const cairo_matrix_t transform =
            flags & kBrushTransform ? ReadMatrix(in) : cairo_matrix_t{1, 0, 0, 1, 0, 0};
        if (in.Damaged() || boundary.empty()) return {};
        double left = boundary[0].x, right = left, top = boundary[0].y, bottom = top;
        for (const PointF& p : boundary) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        const double rx = (right - left) / 2, ry = (bottom - top) / 2;
        if (!(rx > 0 && ry > 0)) return SolidBrush(surround);
        const Brush brush{Shared(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1))};
        AddStop(brush.pattern.get(), 0, centre);
        AddStop(brush.pattern.get(), 1, surround);
        cairo_pattern_set_extend(brush.pattern.get(), CAIRO_EXTEND_PAD);
        // The unit circle around the centre, stretched to the box, then the brush's transform.
        cairo_matrix_t shape{rx, 0, 0, ry, at.x, at.y};
        cairo_matrix_multiply(&shape, &shape, &transform);
        if (!SetPatternTransform(brush.pattern.get(), shape)) return {};
        return brush;
    }
    if (type == kTexture) {
        const cairo_matrix_t transform =
            flags & kBrushTransform ? ReadMatrix(in) : cairo_matrix_t{1, 0, 0, 1, 0, 0};
        const Image image = ReadImage(in, decode);
        if (!image.surface) return {};
        const Brush brush{Shared(cairo_pattern_create_for_surface(image.surface.get()))};
        cairo_pattern_set_extend(brush.pattern.get(), wrap == 4 ? CAIRO_EXTEND_NONE : Extend(wrap));
        if (!SetPatternTransform(brush.pattern.get(), transform)) return {};
        return brush;
    }
    return {};
}

cairo_line_cap_t Cap(int32_t cap) {
    switch (cap) {
    case 1:
    case 0x11:
        return CAIRO_LINE_CAP_SQUARE;
    case 2:
    case 3:
    case 0x12:
        return CAIRO_LINE_CAP_ROUND;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

Pen ReadPen(Reader& in, EmbeddedPictureDecoder decode) {
    enum : uint32_t {
        kTransform = 0x01,
        kStartCap = 0x02,
        kEndCap = 0x04,
        kJoin = 0x08,
        kMiterLimit = 0x10,
        kLineStyle = 0x20,
        kDashedLineCap = 0x40,
        kDashOffset = 0x80,
        kDashedLine = 0x100,
        kAlignment = 0x200,
        kCompoundLine = 0x400,
        kCustomStartCap = 0x800,
        kCustomEndCap = 0x1000,
    };
    Pen pen;
    in.Skip(8);  // version, type
    const uint32_t flags = in.U32();
    pen.unit = Unit(in.U32());
    pen.width = in.F32();
    if (flags & kTransform) ReadMatrix(in);
    if (flags & kStartCap) pen.cap = Cap(in.I32());
    if (flags & kEndCap) in.I32();
    if (flags & kJoin) {
        const uint32_t join = in.U32();
        pen.join = join == 1 ? CAIRO_LINE_JOIN_BEVEL
            : join == 2      ? CAIRO_LINE_JOIN_ROUND
                             : CAIRO_LINE_JOIN_MITER;
    }
    if (flags & kMiterLimit) pen.miterLimit = std::max(1.0f, in.F32());
    const int32_t style = flags & kLineStyle ? in.I32() : 0;
    const int32_t dashCap = flags & kDashedLineCap ? in.I32() : 0;
    if (flags & kDashOffset) pen.dashOffset = in.F32();
    std::vector<double> custom;
    if (flags & kDashedLine) {
        const uint32_t count = in.U32();
        if (count > kMaxPoints || !in.Holds(count, 4)) return in.MarkDamaged(), pen;
        for (uint32_t i = 0; i < count; ++i) custom.push_back(in.F32());
    }
    if (flags & kAlignment) in.I32();
    if (flags & kCompoundLine) {
        const uint32_t count = in.U32();
        if (!in.Holds(count, 4)) return in.MarkDamaged(), pen;
        in.Skip(count * size_t{4});
    }
    for (uint32_t cap : {kCustomStartCap, kCustomEndCap})
        if (flags & cap) in.Skip(in.U32());
    switch (style) {
    case 1:
        pen.dashes = {3, 1};
        break;
    case 2:
        pen.dashes = {1, 1};
        break;
    case 3:
        pen.dashes = {3, 1, 1, 1};
        break;
    case 4:
        pen.dashes = {3, 1, 1, 1, 1, 1};
        break;
    case 5:
        pen.dashes = custom;
        break;
    }
    // Cairo refuses a pattern of nothing but gaps, or with negative lengths.
    double total = 0;
    for (double d : pen.dashes) total += d < 0 ? -1e9 : d;
    if (!(total > 0)) pen.dashes.clear();
    if (!pen.dashes.empty()) pen.cap = Cap(dashCap);
    pen.brush = ReadBrush(in, decode);
    return pen;
}

// Point types of a path, each a byte or, compressed, runs of one type.
std::vector<uint8_t> ReadTypes(Reader& in, uint32_t count, bool runs) {
    std::vector<uint8_t> types;
    if (!runs) {
        const uint8_t* bytes = in.Take(count);
        if (bytes) types.assign(bytes, bytes + count);
        return types;
    }
    types.reserve(count);
    while (types.size() < count && !in.Damaged()) {
        const uint8_t run = in.U8() & 0x3F, type = in.U8();
        if (run == 0) in.MarkDamaged();
        types.insert(types.end(), std::min<size_t>(run, count - types.size()), type);
    }
    return types;
}

Path ReadPath(Reader& in) {
    in.U32();  // version
    const uint32_t count = in.U32(), flags = in.U32();
    if (count > kMaxPoints) return in.MarkDamaged(), Path{};
    Path path;
    path.points = ReadPoints(in, count, PointFormOf(uint16_t(flags)));
    path.types = ReadTypes(in, count, flags & 0x1000);
    if (in.Damaged()) return {};
    return path;
}

bool ReadRegionNode(Reader& in, Region& region, uint32_t depth) {
    if (depth > kMaxRegionDepth || region.nodes.size() > kMaxPoints) return false;
    const size_t at = region.nodes.size();
    region.nodes.emplace_back();
    const uint32_t type = in.U32();
    region.nodes[at].type = type;
    if (type >= kAnd && type <= kComplement) {
        region.nodes[at].left = int(region.nodes.size());
        if (!ReadRegionNode(in, region, depth + 1)) return false;
        region.nodes[at].right = int(region.nodes.size());
        return ReadRegionNode(in, region, depth + 1);
    }
    if (type == kRectNode) {
        region.nodes[at].rect = ReadRect(in, false);
    } else if (type == kPathNode) {
        const uint32_t bytes = in.U32();
        const uint8_t* data = in.Take(bytes);
        if (!data) return false;
        Reader path(data, bytes);
        region.nodes[at].path = ReadPath(path);
        if (path.Damaged()) return false;
    } else if (type != kEmptyNode && type != kInfiniteNode) {
        return false;
    }
    return !in.Damaged();
}

Region ReadRegion(Reader& in) {
    in.Skip(8);  // version, node count (the tree says it)
    Region region;
    if (!ReadRegionNode(in, region, 0)) return in.MarkDamaged(), Region{};
    return region;
}

// GDI+ pixel formats: bits a pixel in bits 8-15, and flags for a palette and for alpha.
enum PixelFormat : uint32_t {
    kIndexed = 0x00010000,
    kRgb555 = 0x00021005,
    kRgb565 = 0x00021006,
    kArgb1555 = 0x00061007,
    kRgb24 = 0x00021808,
    kRgb32 = 0x00022009,
    kArgb32 = 0x0026200A,
    kPargb32 = 0x000E200B,
};

// One pixel of a row as 0xAARRGGBB, or false for a format not drawn.
bool PixelOf(uint32_t format, const uint8_t* row, int x, const std::vector<uint32_t>& palette,
             uint32_t& argb) {
    const uint32_t bits = format >> 8 & 0xFF;
    if (format & kIndexed) {
        if (bits != 1 && bits != 4 && bits != 8) return false;
        const size_t bit = size_t(x) * bits;
        const uint32_t index = row[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
        argb = index < palette.size() ? palette[index] : 0xFF000000;
        return true;
    }
    const auto widen5 = [](uint32_t v) { return v << 3 | v >> 2; };
    switch (format) {
    case kRgb555:
    case kArgb1555: {
        const uint32_t v = ReadLe16(row + x * 2);
        const uint32_t alpha = format == kArgb1555 && !(v & 0x8000) ? 0 : 0xFF;
        argb = alpha << 24 | widen5(v >> 10 & 31) << 16 | widen5(v >> 5 & 31) << 8 | widen5(v & 31);
        return true;
    }
    case kRgb565: {
        const uint32_t v = ReadLe16(row + x * 2), g = v >> 5 & 63;
        argb = 0xFF000000 | widen5(v >> 11) << 16 | (g << 2 | g >> 4) << 8 | widen5(v & 31);
        return true;
    }
    case kRgb24:
        argb = 0xFF000000 | ReadLe24(row + x * 3);
        return true;
    case kRgb32:
        argb = 0xFF000000 | ReadLe32(row + x * 4);
        return true;
    case kArgb32:
    case kPargb32:
        argb = ReadLe32(row + x * 4);
        return true;
    }
    return false;
}

// Straight-alpha (or, for `premultiplied`, already multiplied) colours into cairo's surface.
std::shared_ptr<cairo_surface_t> NewSurface(int width, int height) {
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxDecodedPixels) return nullptr;
    std::shared_ptr<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                                             CairoDeleter());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return surface;
}

void PutPixel(cairo_surface_t* surface, int x, int y, uint32_t argb, bool premultiplied) {
    const uint32_t a = argb >> 24;
    if (!premultiplied) {
        const auto c = [a](uint32_t v) { return (v * a + 127) / 255; };
        argb = a << 24 | c(argb >> 16 & 255) << 16 | c(argb >> 8 & 255) << 8 | c(argb & 255);
    }
    uint8_t* row =
        cairo_image_surface_get_data(surface) + size_t(y) * cairo_image_surface_get_stride(surface);
    std::memcpy(row + x * 4, &argb, 4);
}

Image ReadBitmap(Reader& in, EmbeddedPictureDecoder decode) {
    const int32_t width = in.I32(), height = in.I32(), stride = in.I32();
    const uint32_t format = in.U32(), type = in.U32();
    Image image;
    if (in.Damaged()) return image;
    if (type == 1) {
        // A picture file: PNG, JPEG, GIF and the other formats the worker reads.
        EmbeddedPicture picture;
        const size_t size = in.Left();
        if (!decode || decode(in.Take(size), size, picture) != 0) return image;
        image.surface = NewSurface(picture.width, picture.height);
        if (!image.surface || picture.rgba.size() != size_t(picture.width) * picture.height * 4) return {};
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
                PutPixel(image.surface.get(), x, y, uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2],
                         false);
            }
        cairo_surface_mark_dirty(image.surface.get());
        return image;
    }
    std::vector<uint32_t> palette;
    if (format & kIndexed) {
        in.U32();  // palette flags
        const uint32_t count = in.U32();
        if (count > 256 || !in.Holds(count, 4)) return in.MarkDamaged(), image;
        for (uint32_t i = 0; i < count; ++i) palette.push_back(in.U32());
    }
    const uint64_t rowBits = uint64_t(std::max(width, 0)) * (format >> 8 & 0xFF);
    if (width <= 0 || height <= 0 || stride <= 0 || uint64_t(stride) * 8 < rowBits ||
        !in.Holds(uint64_t(height), uint64_t(stride)))
        return in.MarkDamaged(), image;
    image.surface = NewSurface(width, height);
    if (!image.surface) return image;
    const uint8_t* rows = in.Take(size_t(stride) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (!PixelOf(format, rows + size_t(y) * size_t(stride), x, palette, argb)) return {};
            PutPixel(image.surface.get(), x, y, argb, format == kPargb32);
        }
    cairo_surface_mark_dirty(image.surface.get());
    return image;
}

Image ReadImage(Reader& in, EmbeddedPictureDecoder decode) {
    in.U32();  // version
    const uint32_t type = in.U32();
    // A metafile inside the metafile is left undrawn: drawing it would nest drawings.
    if (type != 1) return {};
    return ReadBitmap(in, decode);
}

Font ReadFont(Reader& in) {
    Font font;
    in.U32();  // version
    font.emSize = in.F32();
    font.unit = Unit(in.U32());
    const uint32_t style = in.U32();
    font.bold = style & 1, font.italic = style & 2, font.underline = style & 4, font.strikeout = style & 8;
    in.U32();
    const uint32_t chars = in.U32();
    const uint8_t* name = in.Take(size_t(chars) * 2);
    if (name) font.family = Utf8(name, chars);
    return font;
}

StringFormat ReadStringFormat(Reader& in) {
    StringFormat format;
    in.U32();  // version
    format.flags = in.U32();
    in.U32();  // language
    format.alignment = in.U32();
    format.lineAlignment = in.U32();
    return format;
}

}  // namespace

Brush SolidBrush(uint32_t argb) {
    return {Shared(cairo_pattern_create_rgba((argb >> 16 & 255) / 255.0, (argb >> 8 & 255) / 255.0,
                                             (argb & 255) / 255.0, (argb >> 24) / 255.0))};
}

double PixelsPer(Unit unit, double dpi) {
    switch (unit) {
    case Unit::Point:
        return dpi / 72;
    case Unit::Inch:
        return dpi;
    case Unit::Document:
        return dpi / 300;
    case Unit::Millimetre:
        return dpi / 25.4;
    default:
        return 1;
    }
}

PointForm PointFormOf(uint16_t flags) {
    if (flags & 0x0800) return PointForm::Relative;
    return flags & 0x4000 ? PointForm::Short : PointForm::Float;
}

namespace {

// An offset of a relative point: 7 bits in one byte, or 15 in two when the first's top bit is set.
int32_t RelativeOffset(Reader& in) {
    const uint8_t first = in.U8();
    if (!(first & 0x80)) return int32_t(first << 25) >> 25;
    const uint32_t value = (first & 0x7F) << 8 | in.U8();
    return int32_t(value << 17) >> 17;
}

}  // namespace

std::vector<PointF> ReadPoints(Reader& in, uint32_t count, PointForm form) {
    const uint64_t least = form == PointForm::Float ? 8 : form == PointForm::Short ? 4 : 2;
    if (count > kMaxPoints || !in.Holds(count, least)) return in.MarkDamaged(), std::vector<PointF>{};
    std::vector<PointF> points(count);
    PointF last;
    for (PointF& p : points) {
        if (form == PointForm::Float) {
            p.x = in.F32(), p.y = in.F32();
        } else if (form == PointForm::Short) {
            p.x = in.I16(), p.y = in.I16();
        } else {
            last.x += RelativeOffset(in), last.y += RelativeOffset(in);
            p = last;
        }
    }
    return points;
}

RectF ReadRect(Reader& in, bool compressed) {
    if (compressed) return {double(in.I16()), double(in.I16()), double(in.I16()), double(in.I16())};
    return {in.F32(), in.F32(), in.F32(), in.F32()};
}

cairo_matrix_t ReadMatrix(Reader& in) {
    cairo_matrix_t m;
    m.xx = in.F32(), m.yx = in.F32(), m.xy = in.F32(), m.yy = in.F32(), m.x0 = in.F32(), m.y0 = in.F32();
    return m;
}

void AppendPath(cairo_t* cr, const Path& path) {
    enum : uint8_t { kStart = 0, kLine = 1, kBezier = 3, kTypeMask = 7, kClose = 0x80 };
    const size_t count = std::min(path.points.size(), path.types.size());
    for (size_t i = 0; i < count; ++i) {
        const PointF& p = path.points[i];
        const uint8_t type = path.types[i];
        if ((type & kTypeMask) == kStart || !cairo_has_current_point(cr)) {
            cairo_move_to(cr, p.x, p.y);
        } else if ((type & kTypeMask) == kBezier && i + 2 < count) {
            const PointF &b = path.points[i + 1], &c = path.points[i + 2];
            cairo_curve_to(cr, p.x, p.y, b.x, b.y, c.x, c.y);
            i += 2;
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
        if (path.types[i] & kClose) cairo_close_path(cr);
    }
}

Object ReadObject(Reader& in, uint32_t type, EmbeddedPictureDecoder decode) {
    Object object;
    switch (type) {
    case kBrushObject:
        object = ReadBrush(in, decode);
        break;
    case kPenObject:
        object = ReadPen(in, decode);
        break;
    case kPathObject:
        object = ReadPath(in);
        break;
    case kRegionObject:
        object = ReadRegion(in);
        break;
    case kImageObject:
        object = ReadImage(in, decode);
        break;
    case kFontObject:
        object = ReadFont(in);
        break;
    case kStringFormatObject:
        object = ReadStringFormat(in);
        break;
    }
    if (in.Damaged()) return {};
    return object;
}

std::string Utf8(const uint8_t* utf16, size_t chars) {
    std::string out;
    for (size_t i = 0; i < chars; ++i) {
        uint32_t c = ReadLe16(utf16 + i * 2);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < chars) {
            const uint32_t low = ReadLe16(utf16 + (i + 1) * 2);
            if (low >= 0xDC00 && low < 0xE000) c = 0x10000 + ((c - 0xD800) << 10 | (low - 0xDC00)), ++i;
        }
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18), out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace imaging::emfplus
