// PNG through libpng: every colour type and depth comes out as 8-bit RGB or RGBA.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Exif.h"
#include "worker/imaging/MemoryReader.h"
#include "worker/imaging/Shrink.h"
#include "worker/imaging/ShrinkAnyOrder.h"

namespace imaging {
namespace {

constexpr size_t kSignatureSize = 8;
constexpr png_uint_32 kMaxSide = 1000000;
constexpr png_uint_32 kMaxAncillaryChunks = 1000;
constexpr png_alloc_size_t kMaxChunkBytes = 16 << 20;
constexpr size_t kDataReadSize = 256;
// Deflate turns no more than 2 bits into 258 bytes.
constexpr uint64_t kMaxDeflateRatio = 1032;

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    if (static_cast<MemoryReader*>(png_get_io_ptr(png))->Read(out, length) != length)
        png_error(png, "file ends early");
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// libpng's own memory (its rows, inflate's window, the chunks it keeps) is the job's too.
png_voidp Allocate(png_structp, png_alloc_size_t bytes) { return BudgetMalloc(bytes); }
void Release(png_structp, png_voidp block) { BudgetFree(block); }

// The ancillary chunks that are read: every other one is skipped unread, so that text chunks,
// which libpng would inflate and keep up to 16 MiB each, cost nothing.
constexpr png_byte kChunksRead[] = "tRNS\0iCCP\0eXIf";

// One libpng read over the file's bytes, released however the read ends.
class PngReader {
public:
    explicit PngReader(const FileBytes& file) : reader{file.data, file.size} {
        png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, nullptr, Allocate,
                                       Release);
        if (png) info = png_create_info_struct(png);
        if (!Ready()) return;
        png_set_read_fn(png, &reader, ReadFromMemory);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kChunksRead, 3);
        png_set_user_limits(png, kMaxSide, kMaxSide);
        png_set_chunk_cache_max(png, kMaxAncillaryChunks);
        png_set_chunk_malloc_max(png, kMaxChunkBytes);
        // Image data is read in pieces this small, so that of a file cut off inside a chunk
        // all but the last piece still inflates into rows.
        png_set_compression_buffer_size(png, kDataReadSize);
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool Ready() const { return png && info; }

    // Reads the chunks up to the image data.
    Status ReadInfo() {
        if (setjmp(png_jmpbuf(png))) return GenericError;
        png_read_info(png, info);
        return Ok;
    }

    png_structp png = nullptr;
    png_infop info = nullptr;

private:
    MemoryReader reader;
};

// The bytes of all IDAT chunks that the file holds, counted by walking the chunk list.
uint64_t ImageDataBytes(const FileBytes& file) {
    uint64_t total = 0;
    for (uint64_t pos = kSignatureSize; pos + 12 <= file.size;) {
        const uint8_t* chunk = file.data + pos;
        const uint64_t length = ReadBe32(chunk);
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) total += std::min<uint64_t>(length, file.size - pos - 8);
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        pos += 12 + length;
    }
    return total;
}

// The orientation of an eXIf chunk before the image data.
int OrientationOf(const PngReader& reader) {
    png_uint_32 size = 0;
    png_bytep exif = nullptr;
    if (!png_get_eXIf_1(reader.png, reader.info, &size, &exif) || !exif) return 1;
    return ExifOrientation(exif, size);
}

class PngDecoder final : public Decoder {
public:
    PngDecoder(std::shared_ptr<const FileBytes> file, int w, int h, bool alpha, int orientation)
        : Decoder(std::move(file), w, h), alpha(alpha), orientation(orientation) {}

    bool HasAlpha() const override { return alpha; }
    int Orientation() const override { return orientation; }

    // A large picture wanted small is shrunk as it decodes.
    Status Decode(int minWidth, int minHeight, Raster& out) override {
        PngReader reader(*file);
        if (!reader.Ready()) return OutOfMemory;
        if (Status s = reader.ReadInfo(); s != Ok) return s;
        const int channels = alpha ? 4 : 3;
        const ShrinkFactors factors = ShrinkFactorsFor(width, height, channels, minWidth, minHeight);
        Raster raster;
        if (Status s = NewShrunkRaster(width, height, channels, factors, raster); s != Ok) return s;
        Shrinking shrinking;
        try {
            if (factors.Any() && png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE)
                shrinking.passes.emplace(factors, width, raster);
            else if (factors.Any())
                shrinking.rows.emplace(factors, width, raster);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        Progress progress;
        const Status read = ReadRows(reader, raster, shrinking, progress);
        const int rowsDone = shrinking.rows ? shrinking.rows->Finish() : progress.row;
        if (read != Ok) {
            // Data cut off or broken: the rows read stand, grey below them. Each later pass of
            // an interlaced picture only refines what the first one drew whole.
            if (progress.pass < 0 || (progress.pass == 0 && rowsDone == 0)) return read;
            // Shrunk pass by pass, the blocks no pixel came to are grey.
            if (progress.pass == 0 &&
                !(shrinking.passes
                      ? BacksItsSize(uint64_t(rowsDone), uint64_t(height), uint64_t(width) * channels)
                      : PaintMissingRows(raster, rowsDone)))
                return read;
        }
        // The first pass's pixels lie 8 apart both ways.
        if (shrinking.passes) shrinking.passes->Finish(8);
        png_charp name = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 profileSize = 0;
        if (png_get_iCCP(reader.png, reader.info, &name, &compression, &profile, &profileSize))
            ConvertToSrgb(profile, profileSize, raster);
        out = std::move(raster);
        return Ok;
    }

private:
    // The row being read: where a read that failed stopped.
    struct Progress {
        int pass = -1;
        int row = 0;
    };

    // A picture stored in order shrinks row by row; an interlaced one pass by pass, each pass's
    // pixels added to the blocks they fall in.
    struct Shrinking {
        std::optional<Shrinker> rows;
        std::optional<AnyOrderShrinker> passes;
    };

    // Gamma is left as stored; only an embedded profile changes the colours. Unshrunk, the rows
    // are read as libpng displays them, each pass filling the blocks of the next, so that a
    // picture cut off in a later pass is whole at a lower resolution.
    static Status ReadRows(PngReader& reader, Raster& out, Shrinking& shrinking, Progress& progress) {
        png_structp png = reader.png;
        if (setjmp(png_jmpbuf(png))) return GenericError;
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        // Shrunk pass by pass, libpng hands each pass over as the small picture it is.
        const int passes = shrinking.passes ? 1 : png_set_interlace_handling(png);
        png_read_update_info(png, reader.info);
        const size_t stride = size_t(out.width) * out.channels;
        const png_uint_32 width = png_get_image_width(png, reader.info);
        const png_uint_32 height = png_get_image_height(png, reader.info);
        if (png_get_channels(png, reader.info) != out.channels ||
            png_get_rowbytes(png, reader.info) != size_t(width) * out.channels)
            return GenericError;
        if (shrinking.rows) {
            for (png_uint_32 y = 0; y < height; ++y) {
                progress = {0, int(y)};
                png_read_row(png, shrinking.rows->Row(), nullptr);
                shrinking.rows->AddRow();
            }
            return Ok;
        }
        if (shrinking.passes) {
            for (int pass = 0; pass < 7; ++pass) {
                const png_uint_32 columns = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
                if (columns == 0) continue;  // libpng skips such a pass
                for (png_uint_32 r = 0; r < rows; ++r) {
                    const int y = int(PNG_PASS_START_ROW(pass) + (r << PNG_PASS_ROW_SHIFT(pass)));
                    progress = {pass, y};
                    png_read_row(png, shrinking.passes->Row(), nullptr);
                    shrinking.passes->AddPixels(y, int(PNG_PASS_START_COL(pass)),
                                                1 << PNG_PASS_COL_SHIFT(pass), int(columns));
                }
            }
            return Ok;
        }
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < out.height; ++y) {
                progress = {pass, y};
                png_read_row(png, nullptr, out.pixels.data() + y * stride);
            }
        }
        return Ok;
    }

    bool alpha;
    int orientation;
};

}  // namespace

// Loaded by name (LoadedCodecs.cpp).
extern "C" Status pictavo_open_png(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsPng(file->data, file->size)) return UnknownImageFormat;
    PngReader reader(*file);
    if (!reader.Ready()) return OutOfMemory;
    if (Status s = reader.ReadInfo(); s != Ok) return s;
    const png_uint_32 w = png_get_image_width(reader.png, reader.info);
    const png_uint_32 h = png_get_image_height(reader.png, reader.info);
    if (Status s = CheckDecodedSize(w, h); s != Ok) return s;
    // A few bytes of compressed data cannot hold millions of rows: refuse before allocating.
    const uint64_t pixelBits = uint64_t(w) * h * png_get_bit_depth(reader.png, reader.info) *
        png_get_channels(reader.png, reader.info);
    if (ImageDataBytes(*file) < pixelBits / 8 / kMaxDeflateRatio) return GenericError;
    const bool alpha = (png_get_color_type(reader.png, reader.info) & PNG_COLOR_MASK_ALPHA) ||
        png_get_valid(reader.png, reader.info, PNG_INFO_tRNS);
    out = std::make_unique<PngDecoder>(std::move(file), int(w), int(h), alpha, OrientationOf(reader));
    return Ok;
}

}  // namespace imaging
