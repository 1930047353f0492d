// EMF+ records drawn by cairo at the size asked for: the records of GDI+'s drawing interface,
// which an EMF carries in its comments (beside GDI records that draw the same, or alone).
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/MetafileRendererCairo.h"
#include "worker/imaging/MetafileRendererEmfPlusObjects.h"
#include "worker/imaging/MetafileRendererFormats.h"

namespace imaging {
namespace emfplus {
namespace {

constexpr uint32_t kEmfComment = 70, kEmfEof = 14;
constexpr uint32_t kEmfPlusComment = 0x2B464D45;  // "EMF+"
constexpr size_t kObjects = 64;

enum Record : uint16_t {
    kHeader = 0x4001,
    kEndOfFile = 0x4002,
    kGetDc = 0x4004,
    kObject = 0x4008,
    kClear = 0x4009,
    kFillRects = 0x400A,
    kDrawRects = 0x400B,
    kFillPolygon = 0x400C,
    kDrawLines = 0x400D,
    kFillEllipse = 0x400E,
    kDrawEllipse = 0x400F,
    kFillPie = 0x4010,
    kDrawPie = 0x4011,
    kDrawArc = 0x4012,
    kFillRegion = 0x4013,
    kFillPath = 0x4014,
    kDrawPath = 0x4015,
    kFillClosedCurve = 0x4016,
    kDrawClosedCurve = 0x4017,
    kDrawCurve = 0x4018,
    kDrawBeziers = 0x4019,
    kDrawImage = 0x401A,
    kDrawImagePoints = 0x401B,
    kDrawString = 0x401C,
    kSetAntiAliasMode = 0x401E,
    kSetInterpolationMode = 0x4021,
    kSetCompositingMode = 0x4023,
    kSave = 0x4025,
    kRestore = 0x4026,
    kBeginContainer = 0x4027,
    kBeginContainerNoParams = 0x4028,
    kEndContainer = 0x4029,
    kSetWorldTransform = 0x402A,
    kResetWorldTransform = 0x402B,
    kMultiplyWorldTransform = 0x402C,
    kTranslateWorldTransform = 0x402D,
    kScaleWorldTransform = 0x402E,
    kRotateWorldTransform = 0x402F,
    kSetPageTransform = 0x4030,
    kResetClip = 0x4031,
    kSetClipRect = 0x4032,
    kSetClipPath = 0x4033,
    kSetClipRegion = 0x4034,
    kOffsetClip = 0x4035,
    kDrawDriverString = 0x4036,
};

// Record flags.
constexpr uint16_t kColourBrush = 0x8000, kCompressed = 0x4000, kClosedOrWinding = 0x2000, kAppend = 0x2000,
                   kObjectContinues = 0x8000, kDualFile = 0x0001;

enum CombineMode : uint32_t {
    kReplace = 0,
    kIntersect = 1,
    kUnion = 2,
    kXor = 3,
    kExclude = 4,
    kComplement = 5
};
enum RegionNode : uint32_t {
    kAnd = 1,
    kOr = 2,
    kRegionXor = 3,
    kRegionExclude = 4,
    kRegionComplement = 5,
    kRectNode = 0x10000000,
    kPathNode = 0x10000001,
    kInfiniteNode = 0x10000003,
};
// String format flags.
constexpr uint32_t kNoWrap = 0x1000, kNoClip = 0x4000;
// Driver string options: the glyphs are characters; only the first has a position.
constexpr uint32_t kCharacters = 0x1, kRealizedAdvance = 0x4;

using Shape = std::function<void(cairo_t*)>;

// The largest distance cairo's coordinates hold (24 bits of integer pixels).
constexpr double kMaxPixels = double(1 << 23);

struct ClipPath {
    std::shared_ptr<cairo_path_t> path;  // in output pixels
    cairo_fill_rule_t rule;
    cairo_antialias_t antialias;
};
// Where drawing may go: inside every path and, when there is one, the mask (A8, output pixels).
struct Clip {
    std::vector<ClipPath> paths;
    std::shared_ptr<cairo_surface_t> mask;
};

struct State {
    cairo_matrix_t world{1, 0, 0, 1, 0, 0};
    cairo_matrix_t container{1, 0, 0, 1, 0, 0};  // what the containers open around it add
    Unit pageUnit = Unit::Display;
    double pageScale = 1;
    std::shared_ptr<const Clip> clip = std::make_shared<Clip>();
    bool smoothing = false, copy = false, nearest = false;
};

bool Finite(const cairo_matrix_t& m) {
    return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
        std::isfinite(m.x0) && std::isfinite(m.y0);
}

bool Invertible(cairo_matrix_t m) { return Finite(m) && cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS; }

cairo_matrix_t Times(const cairo_matrix_t& first, const cairo_matrix_t& then) {
    cairo_matrix_t out;
    cairo_matrix_multiply(&out, &first, &then);
    return out;
}

std::shared_ptr<cairo_surface_t> NewMask(int width, int height) {
    std::shared_ptr<cairo_surface_t> mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height),
                                          CairoDeleter());
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return mask;
}

// The ellipse in `rect` from `start` through `sweep` degrees, clockwise on the screen; the angles
// are those of the ellipse as drawn, not of the circle it is stretched from.
void Arc(cairo_t* cr, const RectF& rect, double start, double sweep, bool pie) {
    const double rx = rect.w / 2, ry = rect.h / 2;
    if (!(rx > 0 && ry > 0)) return;
    const auto stretched = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    const double from = stretched(start);
    double turn = 2 * std::numbers::pi;
    if (std::abs(sweep) < 360) {
        turn = stretched(start + sweep) - from;
        if (sweep > 0)
            while (turn < 0) turn += 2 * std::numbers::pi;
        else
            while (turn > 0) turn -= 2 * std::numbers::pi;
    } else if (sweep < 0) {
        turn = -turn;
    }
    if (!std::isfinite(from) || !std::isfinite(turn)) return;
    // Cairo draws an arc in as many pieces as its size needs: one far past the range of its
    // coordinates would take minutes, for nothing that shows.
    double wide = rx, high = ry, zero = 0, none = 0;
    cairo_user_to_device_distance(cr, &wide, &zero);
    cairo_user_to_device_distance(cr, &none, &high);
    if (std::hypot(wide, zero) > kMaxPixels || std::hypot(none, high) > kMaxPixels) return;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, rect.x + rx, rect.y + ry);
    cairo_scale(cr, rx, ry);
    if (pie)
        cairo_move_to(cr, 0, 0);
    else
        cairo_new_sub_path(cr);
    (turn >= 0 ? cairo_arc : cairo_arc_negative)(cr, 0, 0, 1, from, from + turn);
    if (pie) cairo_close_path(cr);
    cairo_set_matrix(cr, &saved);
}

void Rectangles(cairo_t* cr, const std::vector<RectF>& rects) {
    for (const RectF& r : rects) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
}

void Lines(cairo_t* cr, const std::vector<PointF>& points, bool closed) {
    for (size_t i = 0; i < points.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, points[i].x, points[i].y);
    if (closed) cairo_close_path(cr);
}

// A cardinal spline through the points: each point's tangent is `tension` times the chord of its
// neighbours, drawn as Bézier segments `first` to `first + segments`.
void Curve(cairo_t* cr, const std::vector<PointF>& p, double tension, bool closed, size_t first,
           size_t segments) {
    const size_t n = p.size();
    if (n < 2) return;
    const auto at = [&](ptrdiff_t i) -> const PointF& {
        if (closed) return p[size_t((i % ptrdiff_t(n) + ptrdiff_t(n)) % ptrdiff_t(n))];
        return p[size_t(std::clamp<ptrdiff_t>(i, 0, ptrdiff_t(n) - 1))];
    };
    const double t = tension / 3;
    cairo_move_to(cr, at(ptrdiff_t(first)).x, at(ptrdiff_t(first)).y);
    for (size_t s = first; s < first + segments; ++s) {
        const ptrdiff_t i = ptrdiff_t(s);
        const PointF &a = at(i - 1), &b = at(i), &c = at(i + 1), &d = at(i + 2);
        cairo_curve_to(cr, b.x + (c.x - a.x) * t, b.y + (c.y - a.y) * t, c.x - (d.x - b.x) * t,
                       c.y - (d.y - b.y) * t, c.x, c.y);
    }
    if (closed) cairo_close_path(cr);
}

class Player {
public:
    Player(const MetafileJob& job, cairo_t* cr, double dpiX, double dpiY)
        : job(job), cr(cr), dpiX(dpiX), dpiY(dpiY) {
        // The frame, in pixels of the reference device, fills the picture.
        const double left = job.left * dpiX / 2540, top = job.top * dpiY / 2540;
        const double width = (job.right - job.left) * dpiX / 2540,
                     height = (job.bottom - job.top) * dpiY / 2540;
        cairo_matrix_t move, scale;
        cairo_matrix_init_translate(&move, -left, -top);
        cairo_matrix_init_scale(&scale, job.width / width, job.height / height);
        device = Times(move, scale);
        // Smaller than its nominal size, every edge is smoothed, standing in for the averaging
        // that shrinking a picture of pixels gives.
        const double nominalWidth = (job.right - job.left) * 96 / 2540,
                     nominalHeight = (job.bottom - job.top) * 96 / 2540;
        shrunk = job.width + 0.5 < nominalWidth || job.height + 0.5 < nominalHeight;
    }

    // Plays the records of one comment; false at a damaged one.
    bool Play(const uint8_t* data, size_t size);
    bool Ended() const { return ended; }
    // Whether the last record played hands the drawing over to the GDI records that follow.
    bool HandsOver() const { return handsOver; }
    bool Drew() const { return drew; }

private:
    bool PlayRecord(uint16_t type, uint16_t flags, Reader& in);
    bool PlayObject(uint16_t flags, Reader& in);

    cairo_matrix_t Page() const {
        return {PixelsPer(state.pageUnit, dpiX) * state.pageScale, 0, 0,
                PixelsPer(state.pageUnit, dpiY) * state.pageScale, 0, 0};
    }
    // World units into reference device pixels, and from there into the picture's.
    cairo_matrix_t ToDevice() const { return Times(Times(state.world, state.container), Page()); }
    cairo_matrix_t ToPicture() const { return Times(ToDevice(), device); }
    bool Smooth() const { return state.smoothing || shrunk; }

    template <class T>
    const T* Get(uint32_t id) const {
        return id < kObjects ? std::get_if<T>(&objects[id]) : nullptr;
    }
    Brush BrushOf(uint16_t flags, uint32_t id) const {
        if (flags & kColourBrush) return SolidBrush(id);
        const Brush* brush = Get<Brush>(id);
        return brush ? *brush : Brush{};
    }

    bool Begin();
    void ApplyClip();
    void SetSource(const Brush& brush);
    void Paint(const std::function<void()>& draw);
    void Fill(const Brush& brush, const Shape& shape, cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING);
    void Stroke(const Pen* pen, const Shape& shape);
    void FillMask(const Brush& brush, cairo_surface_t* mask);
    void DrawImage(const Image* image, const RectF& source, const cairo_matrix_t& placed);
    using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;
    Layout NewLayout(const Font* font);
    void DrawString(const Font* font, const Brush& brush, const std::string& text, const RectF& box,
                    const StringFormat& format);
    void DrawRuns(const Font* font, const Brush& brush,
                  const std::vector<std::pair<PointF, std::string>>& runs);
    std::shared_ptr<cairo_surface_t> ShapeMask(const Shape& shape, cairo_fill_rule_t rule);
    std::shared_ptr<cairo_surface_t> ClipMask(const Clip& clip);
    std::shared_ptr<cairo_surface_t> RegionMask(const Region& region, int node);
    void SetClip(uint32_t mode, const Shape& shape, cairo_fill_rule_t rule);
    void SetClipMask(uint32_t mode, std::shared_ptr<cairo_surface_t> mask);
    void Push(uint32_t index) { saved.push_back({index, state}); }
    void Pop(uint32_t index);

    const MetafileJob& job;
    cairo_t* cr;
    double dpiX, dpiY;
    cairo_matrix_t device;
    bool shrunk;
    State state;
    std::vector<std::pair<uint32_t, State>> saved;
    std::array<Object, kObjects> objects;
    struct Pending {
        uint32_t id = 0, type = 0, total = 0;
        std::vector<uint8_t> bytes;
    } pending;
    std::shared_ptr<const Clip> appliedClip;
    bool ended = false, drew = false, handsOver = false;
};

bool Player::Play(const uint8_t* data, size_t size) {
    for (size_t pos = 0; pos < size && !ended;) {
        if (size - pos < 12) return false;
        const uint16_t type = uint16_t(ReadLe16(data + pos)), flags = uint16_t(ReadLe16(data + pos + 2));
        const uint32_t length = ReadLe32(data + pos + 4), dataSize = ReadLe32(data + pos + 8);
        if (length < 12 || length > size - pos || dataSize > length - 12) return false;
        Reader in(data + pos + 12, dataSize);
        handsOver = type == kGetDc;
        if (!PlayRecord(type, flags, in) || in.Damaged()) return false;
        // A context in an error state draws nothing more; what follows is left undrawn.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
        pos += length;
    }
    return true;
}

bool Player::PlayObject(uint16_t flags, Reader& in) {
    const uint32_t id = flags & 0xFF, type = flags >> 8 & 0x7F;
    if (id >= kObjects) return false;
    const bool continues = flags & kObjectContinues;
    // A large object comes in parts, each but the last saying the whole size.
    if (continues) {
        const uint32_t total = in.U32();
        if (pending.bytes.empty() || pending.id != id || pending.type != type)
            pending = {id, type, total, {}};
        if (total > job.size) return false;
    }
    const bool part = continues || (!pending.bytes.empty() && pending.id == id && pending.type == type);
    const size_t size = in.Left();
    const uint8_t* bytes = in.Take(size);
    if (part) {
        if (pending.bytes.size() + size > pending.total) return false;
        pending.bytes.insert(pending.bytes.end(), bytes, bytes + size);
        if (continues) return true;
    }
    const std::vector<uint8_t> whole = std::move(pending.bytes);
    pending = {};
    Reader object(part ? whole.data() : bytes, part ? whole.size() : size);
    objects[id] = ReadObject(object, type, job.decodePicture);
    return !object.Damaged();
}

bool Player::Begin() {
    const cairo_matrix_t m = ToPicture();
    if (!Invertible(m)) return false;
    ApplyClip();
    cairo_set_matrix(cr, &m);
    cairo_set_antialias(cr, Smooth() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, state.copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_new_path(cr);
    drew = true;
    return true;
}

void Player::ApplyClip() {
    if (appliedClip == state.clip) return;
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    for (const ClipPath& clip : state.clip->paths) {
        cairo_new_path(cr);
        cairo_append_path(cr, clip.path.get());
        cairo_set_fill_rule(cr, clip.rule);
        cairo_set_antialias(cr, clip.antialias);
        cairo_clip(cr);
    }
    appliedClip = state.clip;
}

void Player::SetSource(const Brush& brush) {
    // A hatch keeps to the device's pixels, whatever the transform.
    if (brush.inDevicePixels) {
        const cairo_matrix_t m = ToDevice();
        cairo_pattern_set_matrix(brush.pattern.get(), &m);
    }
    cairo_pattern_set_filter(brush.pattern.get(),
                             state.nearest || brush.inDevicePixels ? CAIRO_FILTER_NEAREST
                                                                   : CAIRO_FILTER_GOOD);
    cairo_set_source(cr, brush.pattern.get());
}

// Draws through the clip's mask, when it has one, as well as through its paths.
void Player::Paint(const std::function<void()>& draw) {
    const std::shared_ptr<cairo_surface_t> mask = state.clip->mask;
    if (!mask) return draw();
    cairo_push_group(cr);
    draw();
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask.get(), 0, 0);
}

void Player::Fill(const Brush& brush, const Shape& shape, cairo_fill_rule_t rule) {
    if (!brush.pattern || !Begin()) return;
    shape(cr);
    SetSource(brush);
    cairo_set_fill_rule(cr, rule);
    Paint([&] { cairo_fill(cr); });
}

void Player::Stroke(const Pen* pen, const Shape& shape) {
    if (!pen || !pen->brush.pattern || !Begin()) return;
    shape(cr);
    SetSource(pen->brush);
    // The width in pixels of the reference device, a pixel at least (a width of 0 is the
    // thinnest line the device draws), stroked in those pixels.
    double width = pen->width;
    if (pen->unit == Unit::World) {
        const cairo_matrix_t m = ToDevice();
        width *= std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    } else {
        width *= PixelsPer(pen->unit, dpiX);
    }
    // A pen wider than cairo's coordinates reach covers all there is, and its round ends
    // would be polygons of countless sides.
    width = std::clamp(width, 1.0, kMaxPixels);
    if (!std::isfinite(width)) return cairo_new_path(cr);
    cairo_set_matrix(cr, &device);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, pen->cap);
    cairo_set_line_join(cr, pen->join);
    cairo_set_miter_limit(cr, pen->miterLimit);
    // A pattern finer than a pixel shows as a solid line, and would cost a stroke for each dash.
    std::vector<double> dashes = pen->dashes;
    double period = 0;
    for (double& d : dashes) period += d *= width;
    if (!(period >= 1)) dashes.clear();
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), pen->dashOffset * width);
    Paint([&] { cairo_stroke(cr); });
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Player::FillMask(const Brush& brush, cairo_surface_t* mask) {
    if (!brush.pattern || !mask || !Begin()) return;
    SetSource(brush);
    Paint([&] {
        cairo_identity_matrix(cr);
        cairo_mask_surface(cr, mask, 0, 0);
    });
}

// The image's `source` rectangle, in its pixels, mapped by `placed` from its unit square.
void Player::DrawImage(const Image* image, const RectF& source, const cairo_matrix_t& placed) {
    if (!image || !image->surface || !(source.w != 0 && source.h != 0) || !Begin()) return;
    cairo_matrix_t fromSource{1 / source.w, 0, 0, 1 / source.h, -source.x / source.w, -source.y / source.h};
    fromSource = Times(fromSource, placed);
    if (!Invertible(Times(fromSource, ToPicture()))) return;
    cairo_transform(cr, &fromSource);
    cairo_set_source_surface(cr, image->surface.get(), 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, state.nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, source.x, source.y, source.w, source.h);
    Paint([&] { cairo_fill(cr); });
}

// A layout in the font, for text drawn under the current transform; null for a font not drawn.
Player::Layout Player::NewLayout(const Font* font) {
    if (!font || !(font->emSize > 0)) return {nullptr, &g_object_unref};
    // A font in units of its own keeps its size whatever the page's scale.
    double em = font->emSize;
    if (font->unit != Unit::World)
        em *= PixelsPer(font->unit, dpiY) / (PixelsPer(state.pageUnit, dpiY) * state.pageScale);
    if (!(em > 0 && em < 1e6)) return {nullptr, &g_object_unref};
    Layout layout(pango_cairo_create_layout(cr), &g_object_unref);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout.get());
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font->family.empty() ? "sans" : font->family.c_str());
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    pango_font_description_set_weight(description, font->bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font->italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    PangoAttrList* attributes = pango_attr_list_new();
    if (font->underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font->strikeout) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(true));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    return layout;
}

// Text in the box as its format aligns it, clipped to it unless the format says not to.
void Player::DrawString(const Font* font, const Brush& brush, const std::string& text, const RectF& box,
                        const StringFormat& format) {
    if (!brush.pattern || text.empty() || !Begin()) return;
    const Layout layout = NewLayout(font);
    if (!layout) return;
    pango_layout_set_text(layout.get(), text.c_str(), int(text.size()));
    const bool wraps = box.w > 0 && !(format.flags & kNoWrap);
    if (wraps) {
        pango_layout_set_width(layout.get(), int(std::min(box.w, 1e6) * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout.get(),
                                   format.alignment == 1       ? PANGO_ALIGN_CENTER
                                       : format.alignment == 2 ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_LEFT);
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // Near, centre or far: none, half or all of the room the text leaves.
    const double along = std::min(format.alignment, 2u) / 2.0,
                 across = std::min(format.lineAlignment, 2u) / 2.0;
    double x = box.x;
    if (!wraps) x += (std::max(box.w, 0.0) - double(logical.width) / PANGO_SCALE) * along;
    const double y = box.y + (std::max(box.h, 0.0) - double(logical.height) / PANGO_SCALE) * across;
    const bool clipped = !(format.flags & kNoClip) && box.w > 0 && box.h > 0;
    if (clipped) {
        cairo_save(cr);
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
        cairo_clip(cr);
    }
    cairo_move_to(cr, x, y);
    SetSource(brush);
    Paint([&] { pango_cairo_show_layout(cr, layout.get()); });
    cairo_new_path(cr);
    if (clipped) cairo_restore(cr);
}

// Runs of text, each starting on its baseline at its point.
void Player::DrawRuns(const Font* font, const Brush& brush,
                      const std::vector<std::pair<PointF, std::string>>& runs) {
    if (!brush.pattern || runs.empty() || !Begin()) return;
    const Layout layout = NewLayout(font);
    if (!layout) return;
    SetSource(brush);
    Paint([&] {
        for (const auto& [at, text] : runs) {
            pango_layout_set_text(layout.get(), text.c_str(), int(text.size()));
            cairo_move_to(cr, at.x, at.y - double(pango_layout_get_baseline(layout.get())) / PANGO_SCALE);
            pango_cairo_show_layout(cr, layout.get());
        }
    });
    cairo_new_path(cr);
}

std::shared_ptr<cairo_surface_t> Player::ShapeMask(const Shape& shape, cairo_fill_rule_t rule) {
    std::shared_ptr<cairo_surface_t> mask = NewMask(job.width, job.height);
    if (!mask) return nullptr;
    const CairoContext draw(cairo_create(mask.get()));
    const cairo_matrix_t m = ToPicture();
    if (Invertible(m)) {
        cairo_set_matrix(draw.get(), &m);
        cairo_set_antialias(draw.get(), Smooth() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        shape(draw.get());
        cairo_set_fill_rule(draw.get(), rule);
        cairo_fill(draw.get());
    }
    return cairo_status(draw.get()) == CAIRO_STATUS_SUCCESS ? mask : nullptr;
}

std::shared_ptr<cairo_surface_t> Player::ClipMask(const Clip& clip) {
    std::shared_ptr<cairo_surface_t> mask = NewMask(job.width, job.height);
    if (!mask) return nullptr;
    const CairoContext draw(cairo_create(mask.get()));
    for (const ClipPath& path : clip.paths) {
        cairo_append_path(draw.get(), path.path.get());
        cairo_set_fill_rule(draw.get(), path.rule);
        cairo_set_antialias(draw.get(), path.antialias);
        cairo_clip(draw.get());
    }
    if (clip.mask)
        cairo_mask_surface(draw.get(), clip.mask.get(), 0, 0);
    else
        cairo_paint(draw.get());
    return cairo_status(draw.get()) == CAIRO_STATUS_SUCCESS ? mask : nullptr;
}

// The region's node drawn as a mask: leaves filled, the others combined by the operator that
// does their set operation on coverage.
std::shared_ptr<cairo_surface_t> Player::RegionMask(const Region& region, int index) {
    const Region::Node& node = region.nodes[size_t(index)];
    if (node.type == kRectNode)
        return ShapeMask(
            [&](cairo_t* c) { cairo_rectangle(c, node.rect.x, node.rect.y, node.rect.w, node.rect.h); },
            CAIRO_FILL_RULE_WINDING);
    if (node.type == kPathNode)
        return ShapeMask([&](cairo_t* c) { AppendPath(c, node.path); }, CAIRO_FILL_RULE_EVEN_ODD);
    if (node.type == kInfiniteNode) return ClipMask(Clip{});
    if (node.left < 0) return NewMask(job.width, job.height);  // empty
    std::shared_ptr<cairo_surface_t> left = RegionMask(region, node.left),
                                     right = RegionMask(region, node.right);
    if (!left || !right) return nullptr;
    if (node.type == kRegionComplement) std::swap(left, right);
    const cairo_operator_t op = node.type == kAnd ? CAIRO_OPERATOR_DEST_IN
        : node.type == kOr                        ? CAIRO_OPERATOR_OVER
        : node.type == kRegionXor                 ? CAIRO_OPERATOR_XOR
                                                  : CAIRO_OPERATOR_DEST_OUT;
    const CairoContext draw(cairo_create(left.get()));
    cairo_set_operator(draw.get(), op);
    cairo_set_source_surface(draw.get(), right.get(), 0, 0);
    cairo_paint(draw.get());
    return cairo_status(draw.get()) == CAIRO_STATUS_SUCCESS ? left : nullptr;
}

void Player::SetClip(uint32_t mode, const Shape& shape, cairo_fill_rule_t rule) {
    if (mode != kReplace && mode != kIntersect) return SetClipMask(mode, ShapeMask(shape, rule));
    auto clip = std::make_shared<Clip>(mode == kIntersect ? *state.clip : Clip{});
    cairo_new_path(cr);
    const cairo_matrix_t m = ToPicture();
    if (Invertible(m)) {
        cairo_set_matrix(cr, &m);
        shape(cr);
    }
    // Kept in the picture's pixels, so that later transforms leave it where it was set.
    cairo_identity_matrix(cr);
    ClipPath path{{cairo_copy_path(cr), CairoDeleter()},
                  rule,
                  Smooth() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE};
    cairo_new_path(cr);
    if (path.path->status != CAIRO_STATUS_SUCCESS) return;
    clip->paths.push_back(std::move(path));
    state.clip = std::move(clip);
}

// A clip that is no intersection of shapes is kept as a mask: the old clip's and the new shape's
// coverage combined by the operator that does the set operation.
void Player::SetClipMask(uint32_t mode, std::shared_ptr<cairo_surface_t> shape) {
    if (!shape) return;
    auto clip = std::make_shared<Clip>();
    if (mode == kReplace) {
        clip->mask = std::move(shape);
    } else if (mode == kIntersect) {
        *clip = *state.clip;
        if (clip->mask) {
            const CairoContext draw(cairo_create(shape.get()));
            cairo_set_operator(draw.get(), CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(draw.get(), clip->mask.get(), 0, 0);
            cairo_paint(draw.get());
        }
        clip->mask = std::move(shape);
    } else {
        std::shared_ptr<cairo_surface_t> old = ClipMask(*state.clip);
        if (!old) return;
        if (mode == kComplement) std::swap(old, shape);
        const CairoContext draw(cairo_create(old.get()));
        cairo_set_operator(draw.get(),
                           mode == kUnion     ? CAIRO_OPERATOR_OVER
                               : mode == kXor ? CAIRO_OPERATOR_XOR
                                              : CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_surface(draw.get(), shape.get(), 0, 0);
        cairo_paint(draw.get());
        clip->mask = std::move(old);
    }
    state.clip = std::move(clip);
}

void Player::Pop(uint32_t index) {
    for (size_t i = saved.size(); i-- > 0;)
        if (saved[i].first == index) {
            state = std::move(saved[i].second);
            saved.resize(i);
            return;
        }
}

bool Player::PlayRecord(uint16_t type, uint16_t flags, Reader& in) {
    const PointForm form = PointFormOf(flags);
    const bool compressed = flags & kCompressed;
    const uint32_t object = flags & 0xFF;
    // Counted items that must fit in what is left of the record.
    const auto counted = [&](uint64_t itemSize) -> uint32_t {
        const uint32_t count = in.U32();
        if (count > kMaxPoints || !in.Holds(count, itemSize)) in.MarkDamaged();
        return in.Damaged() ? 0 : count;
    };
    const auto rects = [&](uint32_t count) {
        std::vector<RectF> out(count);
        for (RectF& r : out) r = ReadRect(in, compressed);
        return out;
    };
    const uint64_t pointSize = form == PointForm::Float ? 8 : form == PointForm::Short ? 4 : 2;
    const uint64_t rectSize = compressed ? 8 : 16;
    switch (type) {
    case kHeader:
    case kEndOfFile:
        ended = type == kEndOfFile;
        return true;
    case kObject:
        return PlayObject(flags, in);
    case kClear: {
        const Brush colour = SolidBrush(in.U32());
        if (!Begin()) return true;
        cairo_set_source(cr, colour.pattern.get());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        Paint([&] { cairo_paint(cr); });
        return true;
    }
    case kFillRects: {
        const uint32_t brush = in.U32();
        const std::vector<RectF> r = rects(counted(rectSize));
        Fill(BrushOf(flags, brush), [&](cairo_t* c) { Rectangles(c, r); });
        return true;
    }
    case kDrawRects: {
        const std::vector<RectF> r = rects(counted(rectSize));
        Stroke(Get<Pen>(object), [&](cairo_t* c) { Rectangles(c, r); });
        return true;
    }
    case kFillPolygon: {
        const uint32_t brush = in.U32();
        const std::vector<PointF> p = ReadPoints(in, counted(pointSize), form);
        Fill(
            BrushOf(flags, brush), [&](cairo_t* c) { Lines(c, p, true); }, CAIRO_FILL_RULE_EVEN_ODD);
        return true;
    }
    case kDrawLines: {
        const std::vector<PointF> p = ReadPoints(in, counted(pointSize), form);
        Stroke(Get<Pen>(object), [&](cairo_t* c) { Lines(c, p, flags & kClosedOrWinding); });
        return true;
    }
    case kFillEllipse:
    case kFillPie: {
        const uint32_t brush = in.U32();
        const bool pie = type == kFillPie;
        const double start = pie ? in.F32() : 0, sweep = pie ? in.F32() : 360;
        const RectF r = ReadRect(in, compressed);
        Fill(BrushOf(flags, brush), [&](cairo_t* c) { Arc(c, r, start, sweep, pie); });
        return true;
    }
    case kDrawEllipse:
    case kDrawPie:
    case kDrawArc: {
        const bool ellipse = type == kDrawEllipse;
        const double start = ellipse ? 0 : in.F32(), sweep = ellipse ? 360 : in.F32();
        const RectF r = ReadRect(in, compressed);
        Stroke(Get<Pen>(object), [&](cairo_t* c) { Arc(c, r, start, sweep, type == kDrawPie); });
        return true;
    }
    case kFillRegion: {
        const uint32_t brush = in.U32();
        if (const Region* region = Get<Region>(object); region && !region->nodes.empty())
            FillMask(BrushOf(flags, brush), RegionMask(*region, 0).get());
        return true;
    }
    case kFillPath: {
        const uint32_t brush = in.U32();
        if (const Path* path = Get<Path>(object))
            Fill(
                BrushOf(flags, brush), [&](cairo_t* c) { AppendPath(c, *path); }, CAIRO_FILL_RULE_EVEN_ODD);
        return true;
    }
    case kDrawPath: {
        const uint32_t pen = in.U32();
        if (const Path* path = Get<Path>(object))
            Stroke(Get<Pen>(pen), [&](cairo_t* c) { AppendPath(c, *path); });
        return true;
    }
    case kFillClosedCurve: {
        const uint32_t brush = in.U32();
        const double tension = in.F32();
        const std::vector<PointF> p = ReadPoints(in, counted(pointSize), form);
        Fill(
            BrushOf(flags, brush), [&](cairo_t* c) { Curve(c, p, tension, true, 0, p.size()); },
            flags & kClosedOrWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        return true;
    }
    case kDrawClosedCurve: {
        const double tension = in.F32();
        const std::vector<PointF> p = ReadPoints(in, counted(pointSize), form);
        Stroke(Get<Pen>(object), [&](cairo_t* c) { Curve(c, p, tension, true, 0, p.size()); });
        return true;
    }
    case kDrawCurve: {
        const double tension = in.F32();
        const uint32_t offset = in.U32(), segments = in.U32();
        const std::vector<PointF> p = ReadPoints(in, counted(pointSize), form);
        if (uint64_t(offset) + segments < p.size())
            Stroke(Get<Pen>(object), [&](cairo_t* c) { Curve(c, p, tension, false, offset, segments); });
        return true;
    }
    case kDrawBeziers: {
        const std::vector<PointF> p = ReadPoints(in, counted(pointSize), form);
        Stroke(Get<Pen>(object), [&](cairo_t* c) {
            if (p.empty()) return;
            cairo_move_to(c, p[0].x, p[0].y);
            for (size_t i = 1; i + 2 < p.size(); i += 3)
                cairo_curve_to(c, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y);
        });
        return true;
    }
    case kDrawImage: {
        in.Skip(8);  // image attributes, source unit (pixels)
        const RectF source = ReadRect(in, false), to = ReadRect(in, compressed);
        DrawImage(Get<Image>(object), source, {to.w, 0, 0, to.h, to.x, to.y});
        return true;
    }
    case kDrawImagePoints: {
        in.Skip(8);
        const RectF source = ReadRect(in, false);
        const std::vector<PointF> p = ReadPoints(in, counted(pointSize), form);
        // The corners the image's top left, top right and bottom left go to.
        if (p.size() == 3)
            DrawImage(Get<Image>(object), source,
                      {p[1].x - p[0].x, p[1].y - p[0].y, p[2].x - p[0].x, p[2].y - p[0].y, p[0].x, p[0].y});
        return true;
    }
    case kDrawString: {
        const uint32_t brush = in.U32(), format = in.U32();
        const uint32_t chars = in.U32();
        const RectF box = ReadRect(in, false);
        const uint8_t* text = in.Take(size_t(chars) * 2);
        const StringFormat* known = Get<StringFormat>(format);
        if (text)
            DrawString(Get<Font>(object), BrushOf(flags, brush), Utf8(text, chars), box,
                       known ? *known : StringFormat{});
        return true;
    }
    case kDrawDriverString: {
        const uint32_t brush = in.U32(), options = in.U32(), hasMatrix = in.U32();
        const uint32_t glyphs = counted(10);
        const uint8_t* text = in.Take(size_t(glyphs) * 2);
        const std::vector<PointF> at = ReadPoints(in, glyphs, PointForm::Float);
        const cairo_matrix_t m = hasMatrix ? ReadMatrix(in) : cairo_matrix_t{1, 0, 0, 1, 0, 0};
        // Glyph numbers of the writer's font say nothing without that font; characters are drawn.
        if (!text || !(options & kCharacters) || at.empty() || in.Damaged() || !Invertible(m)) return true;
        const State before = state;
        state.world = Times(m, state.world);
        std::vector<std::pair<PointF, std::string>> runs;
        if (options & kRealizedAdvance)
            runs.emplace_back(at[0], Utf8(text, glyphs));
        else
            for (uint32_t i = 0; i < glyphs; ++i) runs.emplace_back(at[i], Utf8(text + i * 2, 1));
        DrawRuns(Get<Font>(object), BrushOf(flags, brush), runs);
        state = before;
        return true;
    }
    case kSetAntiAliasMode:
        state.smoothing = flags & 1;
        return true;
    case kSetInterpolationMode:
        state.nearest = object == 5;
        return true;
    case kSetCompositingMode:
        state.copy = object == 1;
        return true;
    case kSave:
        Push(in.U32());
        return true;
    case kRestore:
    case kEndContainer:
        Pop(in.U32());
        return true;
    case kBeginContainer: {
        const RectF to = ReadRect(in, false), from = ReadRect(in, false);
        Push(in.U32());
        cairo_matrix_t map{1, 0, 0, 1, 0, 0};
        if (from.w != 0 && from.h != 0)
            map = {to.w / from.w,
                   0,
                   0,
                   to.h / from.h,
                   to.x - from.x * to.w / from.w,
                   to.y - from.y * to.h / from.h};
        state.container = Times(Times(map, state.world), state.container);
        state.world = {1, 0, 0, 1, 0, 0};
        return true;
    }
    case kBeginContainerNoParams:
        Push(in.U32());
        state.container = Times(state.world, state.container);
        state.world = {1, 0, 0, 1, 0, 0};
        return true;
    case kSetWorldTransform:
        state.world = ReadMatrix(in);
        return true;
    case kResetWorldTransform:
        state.world = {1, 0, 0, 1, 0, 0};
        return true;
    case kMultiplyWorldTransform:
    case kTranslateWorldTransform:
    case kScaleWorldTransform:
    case kRotateWorldTransform: {
        cairo_matrix_t m;
        if (type == kMultiplyWorldTransform) {
            m = ReadMatrix(in);
        } else if (type == kTranslateWorldTransform) {
            const double dx = in.F32(), dy = in.F32();
            cairo_matrix_init_translate(&m, dx, dy);
        } else if (type == kScaleWorldTransform) {
            const double sx = in.F32(), sy = in.F32();
            cairo_matrix_init_scale(&m, sx, sy);
        } else {
            cairo_matrix_init_rotate(&m, in.F32() * std::numbers::pi / 180);
        }
        // Prepended (applied to points first) unless the record says to append it.
        state.world = flags & kAppend ? Times(state.world, m) : Times(m, state.world);
        return true;
    }
    case kSetPageTransform: {
        state.pageUnit = Unit(object);
        const double scale = in.F32();
        state.pageScale = scale > 0 ? scale : 1;
        return true;
    }
    case kResetClip:
        state.clip = std::make_shared<Clip>();
        return true;
    case kSetClipRect: {
        const RectF r = ReadRect(in, false);
        SetClip(
            flags >> 8 & 0xF, [&](cairo_t* c) { cairo_rectangle(c, r.x, r.y, r.w, r.h); },
            CAIRO_FILL_RULE_WINDING);
        return true;
    }
    case kSetClipPath:
        if (const Path* path = Get<Path>(object))
            SetClip(
                flags >> 8 & 0xF, [&](cairo_t* c) { AppendPath(c, *path); }, CAIRO_FILL_RULE_EVEN_ODD);
        return true;
    case kSetClipRegion:
        if (const Region* region = Get<Region>(object); region && !region->nodes.empty())
            SetClipMask(flags >> 8 & 0xF, RegionMask(*region, 0));
        return true;
    case kOffsetClip: {
        // Moved as the world's units say, kept in the picture's pixels.
        double dx = in.F32(), dy = in.F32();
        const cairo_matrix_t m = ToPicture();
        cairo_matrix_transform_distance(&m, &dx, &dy);
        const std::shared_ptr<cairo_surface_t> mask = ClipMask(*state.clip);
        if (!mask || !std::isfinite(dx) || !std::isfinite(dy)) return true;
        std::shared_ptr<cairo_surface_t> moved = NewMask(job.width, job.height);
        if (!moved) return true;
        const CairoContext draw(cairo_create(moved.get()));
        cairo_set_source_surface(draw.get(), mask.get(), dx, dy);
        cairo_paint(draw.get());
        auto clip = std::make_shared<Clip>();
        clip->mask = std::move(moved);
        state.clip = std::move(clip);
        return true;
    }
    default:
        // Records that change nothing drawn here (hints, origins, comments, a device context).
        return true;
    }
}

}  // namespace
}  // namespace emfplus

// The EMF+ header, first record of the first comment, tells an EMF+ file and its resolution.
PlusDrawing DrawEmfPlus(const MetafileJob& job, uint8_t* rgba, bool& dual, HandedOverDrawer drawHandedOver) {
    using namespace emfplus;
    constexpr size_t kPlusAt = 16;  // after the comment's type, size, data size and "EMF+"
    if (job.size < 8) return PlusDrawing::NoRecords;
    size_t pos = ReadLe32(job.bytes + 4);
    const auto comment = [&](size_t at) {
        return at + kPlusAt + 12 <= job.size && ReadLe32(job.bytes + at) == kEmfComment &&
            ReadLe32(job.bytes + at + 12) == kEmfPlusComment;
    };
    if (pos > job.size || !comment(pos) || ReadLe16(job.bytes + pos + kPlusAt) != kHeader)
        return PlusDrawing::NoRecords;
    const uint8_t* header = job.bytes + pos + kPlusAt;
    dual = ReadLe16(header + 2) & kDualFile;
    if (ReadLe32(header + 4) < 28) return PlusDrawing::Unreadable;
    // The resolution of the device the records were made on; a screen's when it is not given.
    const auto dpi = [](uint32_t v) { return v >= 1 && v <= 100000 ? double(v) : 96.0; };
    const double dpiX = dpi(ReadLe32(header + 20)), dpiY = dpi(ReadLe32(header + 24));

    const CairoSurface surface(
        cairo_image_surface_create_for_data(rgba, CAIRO_FORMAT_ARGB32, job.width, job.height, job.width * 4));
    const CairoContext cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return PlusDrawing::Unreadable;
    Player player(job, cr.get(), dpiX, dpiY);
    bool readable = true;
    // The GDI records after a GetDC record, drawn where the EMF+ records take over again.
    std::vector<uint8_t> handedOver;
    const auto drawHanded = [&] {
        if (!handedOver.empty() && drawHandedOver) drawHandedOver(job, handedOver, cr.get());
        handedOver.clear();
    };
    while (readable && !player.Ended() && pos + 8 <= job.size) {
        const uint32_t type = ReadLe32(job.bytes + pos), size = ReadLe32(job.bytes + pos + 4);
        if (size < 8 || size > job.size - pos || type == kEmfEof) break;
        if (comment(pos)) {
            const uint32_t dataSize = ReadLe32(job.bytes + pos + 8);
            if (dataSize < 4 || dataSize > size - 12) break;
            drawHanded();
            readable = player.Play(job.bytes + pos + kPlusAt, dataSize - 4);
        } else if (player.HandsOver()) {
            handedOver.insert(handedOver.end(), job.bytes + pos, job.bytes + pos + size);
        }
        pos += size;
    }
    drawHanded();
    cairo_surface_flush(surface.get());
    // A dual file's GDI records draw the whole picture where its EMF+ ones are damaged; a file
    // of EMF+ records only is drawn as far as they go.
    if (!readable && (dual || !player.Drew())) return PlusDrawing::Unreadable;
    return PlusDrawing::Drawn;
}

}  // namespace imaging
