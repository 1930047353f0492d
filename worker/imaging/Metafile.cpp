#include "worker/imaging/Metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ChildCall.h"
#include "platform/ProgramPlaces.h"
#include "platform/SharedLibrary.h"
#include "worker/imaging/MetafileRenderer.h"

namespace imaging {
namespace {

// Nominal sizes past this are a damaged header rather than a picture (about 10 km at 96 dpi).
constexpr int64_t kMaxSide = 1000000;
// A drawing that takes longer than this is a hostile one; the worker has no other time limit.
constexpr int kMaxRenderSeconds = 10;
// The widest a pen is drawn, in the job's pixels: libwmf's raster device stamps a pen's square
// at every pixel of a line, so a line of a pen as wide as a large picture takes it many seconds.
constexpr double kMaxPenPixels = 32;

std::filesystem::path& RendererPath() {
    static std::filesystem::path path = platform::ExecutableDirectory() / kMetafileRendererFile;
    return path;
}

// What ends the records when a damaged tail is left off.
std::vector<uint8_t> EndRecord(MetafileFormat format) {
    if (format == MetafileFormat::Emf)
        return {14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0};
    return {3, 0, 0, 0, 0, 0};
}

class MetafileDecoder final : public Decoder {
public:
    MetafileDecoder(std::shared_ptr<const FileBytes> file, MetafileFormat format, size_t drawnBytes,
                    const MetafileFrame& frame, int w, int h, std::vector<MetafilePen> pens)
        : Decoder(std::move(file), w, h), format(format), drawnBytes(drawnBytes), frame(frame),
          pens(std::move(pens)) {}

    // Nothing says a metafile paints every pixel: what it leaves is transparent.
    bool HasAlpha() const override { return true; }
    bool Scalable() const override { return true; }

    // Drawn at exactly the size asked for, stretched as the caller will draw it, so that
    // drawing it there copies pixels rather than scaling them. The renderer's libraries run in
    // a child with a job's budget and a time limit of its own: a hostile file that crashes
    // them, aborts them or runs them out of memory or time fails this decode, not the program.
    Status Decode(int minWidth, int minHeight, Raster& out) override {
        if (Status s = CheckDecodedSize(minWidth, minHeight); s != Ok) return s;
        HeldBytes records;
        const uint8_t* bytes = file->data;
        size_t size = drawnBytes;
        const auto copy = [&] {
            if (!records.empty()) return;
            const std::vector<uint8_t> end =
                drawnBytes < file->size ? EndRecord(format) : std::vector<uint8_t>{};
            records = HeldBytes(drawnBytes + end.size());
            std::memcpy(records.data(), file->data, drawnBytes);
            if (!end.empty()) std::memcpy(records.data() + drawnBytes, end.data(), end.size());
            bytes = records.data();
            size = records.size();
        };
        if (drawnBytes < file->size) copy();
        for (const MetafilePen& pen : pens) {
            const double widest = kMaxPenPixels * std::min(pen.across / minWidth, pen.down / minHeight);
            if (bytes[pen.widthAt] + 256.0 * bytes[pen.widthAt + 1] <= widest) continue;
            copy();
            const auto narrowed = uint16_t(widest);
            records[pen.widthAt] = uint8_t(narrowed), records[pen.widthAt + 1] = uint8_t(narrowed >> 8);
        }
        Raster raster;
        if (Status s = NewRaster(minWidth, minHeight, 4, raster); s != Ok) return s;
        const platform::SharedMemory pixels(raster.pixels.size());
        if (!pixels.data()) return OutOfMemory;
        const MetafileJob job{int32_t(format), bytes,        size,     frame.left, frame.top,
                              frame.right,     frame.bottom, minWidth, minHeight,  &DecodeEmbeddedPicture};
        const std::optional<int> drawn = platform::CallInChild(
            [&] {
                const auto draw = reinterpret_cast<MetafileRenderer>(
                    platform::LoadedSymbol(RendererPath(), kMetafileRendererSymbol));
                return draw ? int(draw(job, pixels.data())) : int(NotImplemented);
            },
            platform::ChildLimits{kJobMemoryBudget, kMaxRenderSeconds});
        if (!drawn) return GenericError;
        if (*drawn != Ok) return Status(*drawn);
        std::memcpy(raster.pixels.data(), pixels.data(), raster.pixels.size());
        out = std::move(raster);
        return Ok;
    }

private:
    MetafileFormat format;
    size_t drawnBytes;
    MetafileFrame frame;
    std::vector<MetafilePen> pens;
};

}  // namespace

int32_t DecodeEmbeddedPicture(const uint8_t* bytes, size_t size, EmbeddedPicture& out) {
    if (!bytes || size == 0) return InvalidParameter;
    HeldBytes copy(bytes, bytes + size);
    std::unique_ptr<Decoder> decoder;
    if (Status s = OpenPicture(std::make_shared<FileBytes>(std::move(copy)), decoder); s != Ok) return s;
    if (decoder->Scalable()) return NotImplemented;
    Raster raster;
    if (Status s = decoder->Decode(decoder->Width(), decoder->Height(), raster); s != Ok) return s;
    if (raster.channels != 3 && raster.channels != 4) return NotImplemented;
    const size_t pixels = size_t(raster.width) * size_t(raster.height);
    out.width = raster.width, out.height = raster.height;
    out.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = raster.pixels.data() + i * raster.channels;
        std::memcpy(&out.rgba[i * 4], p, 3);
        out.rgba[i * 4 + 3] = raster.channels == 4 ? p[3] : 255;
    }
    return Ok;
}

int64_t PixelsAt96Dpi(int64_t length, double perInch) {
    return int64_t(std::nearbyint(double(length) * 96.0 / perInch));
}

Status OpenMetafile(std::shared_ptr<const FileBytes> file, MetafileFormat format, size_t drawnBytes,
                    const MetafileFrame& frame, int64_t width, int64_t height, std::unique_ptr<Decoder>& out,
                    std::vector<MetafilePen> pens) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return GenericError;
    if (!(frame.right > frame.left && frame.bottom > frame.top)) return GenericError;
    out = std::make_unique<MetafileDecoder>(std::move(file), format, drawnBytes, frame, int(width),
                                            int(height), std::move(pens));
    return Ok;
}

void UseMetafileRenderer(const std::filesystem::path& module) { RendererPath() = module; }

}  // namespace imaging
