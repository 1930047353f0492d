#include "worker/imaging/Metafile.h"

#include <cmath>

namespace imaging {
namespace {

// Nominal sizes past this are a damaged header rather than a picture (about 10 km at 96 dpi).
constexpr int64_t kMaxSide = 1000000;

class MetafileDecoder final : public Decoder {
public:
    MetafileDecoder(std::shared_ptr<const FileBytes> file, MetafileFormat format, size_t drawnBytes, int w,
                    int h)
        : Decoder(std::move(file), w, h), format(format), drawnBytes(drawnBytes) {}

    // Nothing says a metafile paints every pixel: what it leaves is transparent.
    bool HasAlpha() const override { return true; }
    bool Scalable() const override { return true; }

    Status Decode(int, int, Raster&) override { return NotImplemented; }

private:
    MetafileFormat format;
    size_t drawnBytes;
};

}  // namespace

int64_t PixelsAt96Dpi(int64_t length, double perInch) {
    return int64_t(std::nearbyint(double(length) * 96.0 / perInch));
}

Status OpenMetafile(std::shared_ptr<const FileBytes> file, MetafileFormat format, size_t drawnBytes,
                    int64_t width, int64_t height, std::unique_ptr<Decoder>& out) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return GenericError;
    out = std::make_unique<MetafileDecoder>(std::move(file), format, drawnBytes, int(width), int(height));
    return Ok;
}

}  // namespace imaging
