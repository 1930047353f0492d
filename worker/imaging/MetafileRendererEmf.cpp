// EMF drawn at the size asked for: from its EMF+ records when it has them, otherwise (or when
// they are damaged and GDI records draw the same) by libemf2svg into SVG and librsvg from there.
#include <emf2svg.h>
#include <librsvg/rsvg.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/MetafileRendererCairo.h"
#include "worker/imaging/MetafileRendererFormats.h"

namespace imaging {
namespace {

struct GDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
    void operator()(GError* error) const { g_error_free(error); }
};

double Int32At(const uint8_t* p) { return double(int32_t(ReadLe32(p))); }

// Device units of the reference device in one hundredth of a millimetre, 96 dpi when the
// header does not say.
double DevicePerHundredth(const uint8_t* header, size_t pixels, size_t millimetres) {
    const double device = Int32At(header + pixels), size = Int32At(header + millimetres);
    return device > 0 && size > 0 ? device / (size * 100) : 96.0 / 2540;
}

// A bitmap record stretches its bitmap over the destination; the converter's images would
// keep their proportions, centred in it, as SVG's default says.
std::string StretchedImages(std::string_view svg) {
    constexpr std::string_view kImage = "<image ";
    std::string out;
    out.reserve(svg.size());
    for (size_t at; (at = svg.find(kImage)) != std::string_view::npos;
         svg.remove_prefix(at + kImage.size())) {
        out.append(svg.substr(0, at + kImage.size()));
        out.append("preserveAspectRatio=\"none\" ");
    }
    out.append(svg);
    return out;
}

// A pen made by CreatePen wider than a pixel draws at its width, but its style does not say
// it is geometric, and the converter draws such a pen a pixel wide: mark it geometric.
void WidenCreatedPens(std::vector<char>& records) {
    constexpr uint32_t kCreatePen = 38, kGeometric = 0x00010000, kTypeMask = 0x000F0000;
    auto* bytes = reinterpret_cast<uint8_t*>(records.data());
    for (size_t pos = 0; pos + 8 <= records.size();) {
        const uint32_t type = ReadLe32(bytes + pos), size = ReadLe32(bytes + pos + 4);
        if (size < 8 || size > records.size() - pos) break;
        if (type == kCreatePen && size >= 28 && int32_t(ReadLe32(bytes + pos + 16)) > 1) {
            const uint32_t style = ReadLe32(bytes + pos + 12);
            if ((style & kTypeMask) == 0) bytes[pos + 14] |= uint8_t(kGeometric >> 16);
        }
        pos += size;
    }
}

Status DrawGdiRecords(const MetafileJob& job, uint8_t* rgba) {
    // The converter takes writable bytes; the file's are mapped read-only.
    std::vector<char> contents(job.bytes, job.bytes + job.size);
    WidenCreatedPens(contents);
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.svgDelimiter = true;
    // Its EMF+ drawing is empty, and would hide the GDI records a dual file carries for readers
    // without EMF+.
    options.emfplus = false;
    char* svgText = nullptr;
    size_t length = 0;
    const int converted = emf2svg(contents.data(), contents.size(), &svgText, &length, &options);
    const std::unique_ptr<char, decltype(&std::free)> owned(svgText, &std::free);
    if (!converted || !svgText || length == 0) return GenericError;
    const std::string svg = StretchedImages(std::string_view(svgText, length));

    GError* failure = nullptr;
    const std::unique_ptr<RsvgHandle, GDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure));
    const std::unique_ptr<GError, GDeleter> loadError(failure);
    if (!handle) return GenericError;
    gdouble svgWidth = 0, svgHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &svgWidth, &svgHeight)) return GenericError;

    const std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
        cairo_image_surface_create_for_data(rgba, CAIRO_FORMAT_ARGB32, job.width, job.height, job.width * 4));
    const std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
    // The SVG is in device units from the bounds' corner; the frame is what fills the pixels.
    const uint8_t* header = job.bytes;
    const double perX = DevicePerHundredth(header, 72, 80), perY = DevicePerHundredth(header, 76, 84);
    const double frameWidth = (job.right - job.left) * perX, frameHeight = (job.bottom - job.top) * perY;
    cairo_scale(cr.get(), job.width / frameWidth, job.height / frameHeight);
    cairo_translate(cr.get(), Int32At(header + 8) - job.left * perX, Int32At(header + 12) - job.top * perY);
    const RsvgRectangle viewport{0, 0, svgWidth, svgHeight};
    failure = nullptr;
    const bool drawn = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &failure);
    const std::unique_ptr<GError, GDeleter> drawError(failure);
    cairo_surface_flush(surface.get());
    if (!drawn) return GenericError;
    return Ok;
}

// GDI records that EMF+ records hand over to, drawn as an EMF of their own over the drawing.
void DrawHandedOver(const MetafileJob& job, const std::vector<uint8_t>& records, cairo_t* onto) {
    const size_t headerSize = ReadLe32(job.bytes + 4);
    constexpr uint8_t kEof[] = {14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0};
    std::vector<uint8_t> emf(job.bytes, job.bytes + headerSize);
    emf.insert(emf.end(), records.begin(), records.end());
    emf.insert(emf.end(), std::begin(kEof), std::end(kEof));
    // The header's size and record count, the header and the end record included.
    uint32_t count = 2;
    for (size_t at = 0; at + 8 <= records.size(); at += ReadLe32(records.data() + at + 4)) ++count;
    const uint32_t bytes = uint32_t(emf.size());
    std::memcpy(emf.data() + 48, &bytes, 4);
    std::memcpy(emf.data() + 52, &count, 4);
    std::vector<uint8_t> layer(size_t(job.width) * size_t(job.height) * 4);
    MetafileJob part = job;
    part.bytes = emf.data(), part.size = emf.size();
    if (DrawGdiRecords(part, layer.data()) != Ok) return;
    const CairoSurface drawn(cairo_image_surface_create_for_data(layer.data(), CAIRO_FORMAT_ARGB32, job.width,
                                                                 job.height, job.width * 4));
    cairo_save(onto);
    cairo_identity_matrix(onto);
    cairo_reset_clip(onto);
    cairo_set_operator(onto, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(onto, drawn.get(), 0, 0);
    cairo_paint(onto);
    cairo_restore(onto);
}

}  // namespace

Status DrawEmf(const MetafileJob& job, uint8_t* rgba) {
    bool dual = false;
    const PlusDrawing plus = DrawEmfPlus(job, rgba, dual, &DrawHandedOver);
    if (plus == PlusDrawing::Unreadable && !dual) return GenericError;
    if (plus != PlusDrawing::Drawn) {
        std::memset(rgba, 0, size_t(job.width) * size_t(job.height) * 4);
        if (Status s = DrawGdiRecords(job, rgba); s != Ok) return s;
    }
    ToStraightRgba(rgba, size_t(job.width) * size_t(job.height));
    return Ok;
}

}  // namespace imaging
