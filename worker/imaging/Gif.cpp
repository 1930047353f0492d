// GIF through giflib: the first frame, composed onto the logical screen.
#include <gif_lib.h>

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "worker/imaging/Codec.h"
#include "worker/imaging/MemoryReader.h"
#include "worker/imaging/Shrink.h"

namespace imaging {
namespace {

constexpr uint64_t kMaxPixelsPerCode = 4096;

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    return int(static_cast<MemoryReader*>(gif->UserData)->Read(out, size_t(std::max(length, 0))));
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;
};

// One read of the file, positioned at the pixels of its first frame.
class GifReader {
public:
    explicit GifReader(const FileBytes& file) : reader{file.data, file.size} {}

    // Reads one record at a time and keeps nothing of the extensions but the last graphic
    // control block, so that any number of them before the image costs no memory.
    Status OpenFirstFrame() {
        int error = 0;
        gif.reset(DGifOpen(&reader, ReadFromMemory, &error));
        if (!gif) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? OutOfMemory : GenericError;
        for (;;) {
            GifRecordType type;
            if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return GenericError;
            if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return GenericError;
                const GifImageDesc& image = gif->Image;
                frame.left = image.Left;
                frame.top = image.Top;
                frame.width = image.Width;
                frame.height = image.Height;
                frame.interlaced = image.Interlace;
                return Ok;
            }
            if (type != EXTENSION_RECORD_TYPE) return GenericError;
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return GenericError;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                frame.transparent = (block[1] & 1) ? block[4] : -1;
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return GenericError;
            }
        }
    }

    // A screen of no size takes the frame's.
    bool HasScreen() const { return gif->SWidth > 0 && gif->SHeight > 0; }
    int ScreenWidth() const { return HasScreen() ? gif->SWidth : frame.width; }
    int ScreenHeight() const { return HasScreen() ? gif->SHeight : frame.height; }
    int Left() const { return HasScreen() ? frame.left : 0; }
    int Top() const { return HasScreen() ? frame.top : 0; }
    bool CoversScreen() const {
        return Left() == 0 && Top() == 0 && frame.width >= ScreenWidth() && frame.height >= ScreenHeight();
    }
    const ColorMapObject* Colours() const {
        return gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    }

    GifHandle gif;
    Frame frame;

private:
    MemoryReader reader;
};

// The frame row that the i-th stored row belongs to.
int FrameRow(int i, int height, bool interlaced) {
    if (!interlaced) return i;
    static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rows = height > start[pass] ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (i < rows) return start[pass] + i * step[pass];
        i -= rows;
    }
    return height;
}

// Of an interlaced frame cut off, the row read that stands for frame row `r`: each pass's rows
// stand for those below them down to the next row of an earlier pass, so the latest pass read
// shows the whole frame at its resolution. -1 where the first pass never came.
int StandIn(int r, const std::vector<bool>& read) {
    for (int block : {~1, ~3, ~7})
        if (read[size_t(r & block)]) return r & block;
    return -1;
}

class GifDecoder final : public Decoder {
public:
    GifDecoder(std::shared_ptr<const FileBytes> file, const GifReader& reader)
        : Decoder(std::move(file), reader.ScreenWidth(), reader.ScreenHeight()),
          alpha(reader.frame.transparent >= 0 || !reader.CoversScreen()) {}

    bool HasAlpha() const override { return alpha; }
    bool HasTranslucency() const override { return false; }

    // The screen outside the frame is transparent; indices past the colour map are black. A
    // large screen wanted small is shrunk as its rows decode.
    Status Decode(int minWidth, int minHeight, Raster& out) override {
        GifReader reader(*file);
        if (Status s = reader.OpenFirstFrame(); s != Ok) return s;
        const int channels = alpha ? 4 : 3;
        const ShrinkFactors factors = ShrinkFactorsFor(width, height, channels, minWidth, minHeight);
        Raster raster;
        if (Status s = NewShrunkRaster(width, height, channels, factors, raster); s != Ok) return s;
        std::vector<GifPixelType> line;
        std::optional<Shrinker> shrinker;
        try {
            line.resize(reader.frame.width);
            if (factors.Any()) shrinker.emplace(factors, width, raster);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        const Status s = shrinker ? DecodeShrunk(reader, line, *shrinker) : DecodeWhole(reader, line, raster);
        if (s != Ok) return s;
        out = std::move(raster);
        return Ok;
    }

private:
    // Puts the visible part of a frame row at `row`, `channels` a pixel.
    static void PutLine(const GifReader& reader, const GifPixelType* line, int visible, uint8_t* row,
                        int channels) {
        const ColorMapObject* colours = reader.Colours();
        const int colourCount = colours ? colours->ColorCount : 0;
        for (int x = 0; x < visible; ++x, row += channels) {
            const int index = line[x];
            if (index == reader.frame.transparent) continue;
            if (index < colourCount) {
                const GifColorType& c = colours->Colors[index];
                row[0] = c.Red;
                row[1] = c.Green;
                row[2] = c.Blue;
            }
            if (channels == 4) row[3] = 255;
        }
    }

    Status DecodeWhole(GifReader& reader, std::vector<GifPixelType>& line, Raster& raster) const {
        const Frame& frame = reader.frame;
        const int visible = std::min(frame.width, width - reader.Left());
        // The screen row of frame row r, or null where that row is off the screen.
        auto screenRow = [&](int r) -> uint8_t* {
            const int y = reader.Top() + r;
            if (y >= height || visible <= 0) return nullptr;
            return raster.pixels.data() + (size_t(y) * width + reader.Left()) * raster.channels;
        };
        for (int i = 0; i < frame.height; ++i) {
            if (DGifGetLine(reader.gif.get(), line.data(), frame.width) == GIF_ERROR) {
                if (i == 0 ||
                    !BacksItsSize(uint64_t(i), uint64_t(frame.height), uint64_t(visible) * raster.channels))
                    return GenericError;
                return FillCutRows(frame, i, raster.channels, visible, screenRow);
            }
            uint8_t* row = screenRow(FrameRow(i, frame.height, frame.interlaced));
            if (!row) {
                if (!frame.interlaced && reader.Top() + i >= height) break;  // the rest is below the screen
                continue;
            }
            PutLine(reader, line.data(), visible, row, raster.channels);
        }
        return Ok;
    }

    // Data cut off after `read` stored rows: those stand, the frame's others are grey, or of an
    // interlaced frame the row that stands for them.
    template <class ScreenRow>
    static Status FillCutRows(const Frame& frame, int read, int channels, int visible, ScreenRow screenRow) {
        std::vector<bool> rowRead;
        try {
            rowRead.assign(size_t(frame.height), false);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        for (int i = 0; i < read; ++i) rowRead[size_t(FrameRow(i, frame.height, frame.interlaced))] = true;
        for (int i = read; i < frame.height; ++i) {
            const int r = FrameRow(i, frame.height, frame.interlaced);
            uint8_t* row = screenRow(r);
            if (!row) continue;
            const int from = frame.interlaced ? StandIn(r, rowRead) : -1;
            if (from >= 0)
                std::copy_n(screenRow(from), size_t(visible) * channels, row);
            else
                PaintMissing(row, size_t(visible), channels);
        }
        return Ok;
    }

    // The screen row by row, top to bottom, into the shrinker. A frame stored in order is read
    // as its rows come; an interlaced one's come in four passes, so its indices (a byte a
    // pixel) are gathered first.
    Status DecodeShrunk(GifReader& reader, std::vector<GifPixelType>& line, Shrinker& shrinker) const {
        const Frame& frame = reader.frame;
        const int channels = alpha ? 4 : 3;
        const int visible = std::min(frame.width, width - reader.Left());
        HeldBytes gathered;
        std::vector<bool> gatheredRow;
        if (frame.interlaced && visible > 0) {
            try {
                gathered = HeldBytes(size_t(frame.width) * size_t(frame.height));
                gatheredRow.assign(size_t(frame.height), false);
            } catch (const std::bad_alloc&) {
                return OutOfMemory;
            }
            int read = 0;
            for (; read < frame.height; ++read) {
                const int r = FrameRow(read, frame.height, true);
                if (DGifGetLine(reader.gif.get(), &gathered[size_t(r) * frame.width], frame.width) ==
                    GIF_ERROR)
                    break;
                gatheredRow[size_t(r)] = true;
            }
            if (read == 0 ||
                !BacksItsSize(uint64_t(read), uint64_t(frame.height), uint64_t(visible) * channels))
                return GenericError;
        }
        bool ended = false;
        // Only the frame's part of a row is written and read; the screen around it is blank.
        for (int y = 0; y < height; ++y) {
            const int i = y - reader.Top();
            if (i < 0 || i >= frame.height || visible <= 0) {
                shrinker.AddRow(0, 0);
                continue;
            }
            const GifPixelType* indices = line.data();
            bool missing = false;
            if (frame.interlaced) {
                const int from = gatheredRow[size_t(i)] ? i : StandIn(i, gatheredRow);
                indices = &gathered[size_t(std::max(from, 0)) * frame.width];
                missing = from < 0;
            } else {
                if (!ended && DGifGetLine(reader.gif.get(), line.data(), frame.width) == GIF_ERROR) {
                    if (i == 0 ||
                        !BacksItsSize(uint64_t(i), uint64_t(frame.height), uint64_t(visible) * channels))
                        return GenericError;
                    ended = true;  // data cut off: the frame's rows from here are grey
                }
                missing = ended;
            }
            uint8_t* at = shrinker.Row() + size_t(reader.Left()) * channels;
            std::fill_n(at, size_t(visible) * channels, uint8_t{0});
            if (missing)
                PaintMissing(at, size_t(visible), channels);
            else
                PutLine(reader, indices, visible, at, channels);
            shrinker.AddRow(reader.Left(), visible);
        }
        shrinker.Finish();
        return Ok;
    }

    bool alpha;
};

}  // namespace

// Loaded by name (LoadedCodecs.cpp).
extern "C" Status pictavo_open_gif(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsGif(file->data, file->size)) return UnknownImageFormat;
    GifReader reader(*file);
    if (Status s = reader.OpenFirstFrame(); s != Ok) return s;
    if (Status s = CheckDecodedSize(reader.ScreenWidth(), reader.ScreenHeight()); s != Ok) return s;
    if (Status s = CheckDecodedSize(reader.frame.width, reader.frame.height); s != Ok) return s;
    // An LZW code stands for at most 4096 pixels and takes at least 9 bits: a frame that the
    // file's bytes cannot hold is refused before anything is decoded.
    if (uint64_t(reader.frame.width) * uint64_t(reader.frame.height) / kMaxPixelsPerCode * 9 / 8 > file->size)
        return GenericError;
    out = std::make_unique<GifDecoder>(std::move(file), reader);
    return Ok;
}

}  // namespace imaging
