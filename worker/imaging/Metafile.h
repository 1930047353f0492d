#pragma once
// Pictures kept as drawing records rather than pixels (EMF, with its EMF+ records, and WMF):
// they have a nominal size but are drawn at whatever size they are asked for.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "worker/imaging/Codec.h"
#include "worker/imaging/MetafileRenderer.h"

namespace imaging {

enum class MetafileFormat : int32_t { Emf = 1, Wmf = 2 };

// The side of a nominal size in pixels at 96 dpi, from a length in units of which `perInch`
// make an inch; half rounded to even, as the dimensions are read.
int64_t PixelsAt96Dpi(int64_t length, double perInch);

// Bounds on what a metafile may hold before the rest of it is left undrawn.
constexpr uint32_t kMaxMetafileRecords = 1000000;
constexpr uint32_t kMaxMetafileNesting = 1000;

// Saved drawing states and containers open at one point of a metafile.
class NestingDepth {
public:
    // False when the state saved here would go past kMaxMetafileNesting.
    bool Save() { return ++depth <= kMaxMetafileNesting; }
    void Restore(int64_t levels = 1) { depth = levels >= depth ? 0 : depth - levels; }

private:
    int64_t depth = 0;
};

// The rectangle of a metafile's drawing that fills its pixels: for an EMF in hundredths of a
// millimetre, for a WMF in points.
struct MetafileFrame {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A pen's 16-bit width in a metafile's records, at `widthAt`, in a window `across` by `down`
// units: narrowed when drawn, since the raster device's time grows with its square.
struct MetafilePen {
    size_t widthAt;
    double across, down;
};

// A metafile of `width` by `height` nominal pixels whose first `drawnBytes` bytes hold the
// records that are drawn: those up to its end record, or up to where it is damaged or past
// the bounds above.
Status OpenMetafile(std::shared_ptr<const FileBytes> file, MetafileFormat format, size_t drawnBytes,
                    const MetafileFrame& frame, int64_t width, int64_t height, std::unique_ptr<Decoder>& out,
                    std::vector<MetafilePen> pens = {});

// A picture file embedded in a metafile's records, decoded by the worker's own codecs (an
// EmbeddedPictureDecoder); a metafile inside one is refused, so that drawings do not nest.
int32_t DecodeEmbeddedPicture(const uint8_t* bytes, size_t size, EmbeddedPicture& out);

// The renderer module the decoders load; beside the running program unless set here.
void UseMetafileRenderer(const std::filesystem::path& module);

}  // namespace imaging
