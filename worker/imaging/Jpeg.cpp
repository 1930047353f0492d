// JPEG pictures through libjpeg-turbo: the header and the EXIF orientation at open, the
// pixels on request at the smallest DCT scale that leaves a margin above the size they are
// wanted at.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "worker/imaging/Cmyk.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Colour.h"
#include "worker/imaging/Exif.h"
#include "worker/imaging/JpegCoefficients.h"
#include "worker/imaging/JpegErrors.h"
#include "worker/imaging/JpegScans.h"

namespace imaging {
namespace {

// Progressive pictures with more scans than this are refused: each scan passes over the
// whole picture, so a few kilobytes of scans could keep the decoder busy for minutes.
constexpr int kMaxScans = 100;

// DCT scaling drops every frequency above its own output's Nyquist limit badly (it aliases),
// so the picture is decoded at about twice the wanted size and the resampler filters the rest.
constexpr int kScaleMargin = 2;

constexpr unsigned kExifMarker = JPEG_APP0 + 1;
constexpr unsigned kIccMarker = JPEG_APP0 + 2;

class Decompressor {
public:
    Decompressor() {
        std::memset(&cinfo, 0, sizeof cinfo);
        cinfo.err = InstallJpegErrors(errors);
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Creates the decompressor over the bytes, keeps the markers asked for and reads the
    // header; false on any libjpeg error or when the file ends inside the header.
    bool ReadHeader(const uint8_t* data, size_t size, unsigned keptMarker) {
        return JpegGuarded(errors,
                           [&] {
                               jpeg_create_decompress(&cinfo);
                               cinfo.mem->max_memory_to_use = long(RemainingMemory());
                               jpeg_mem_src(&cinfo, data, size);
                               jpeg_save_markers(&cinfo, int(keptMarker), 0xFFFF);
                               jpeg_read_header(&cinfo, TRUE);
                           }) &&
            !errors.ended;
    }

    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
};

// Memory held against the job's budget that no allocation of ours stands for, given back at the end.
struct HeldMemory {
    HeldMemory() = default;
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;
    ~HeldMemory() { GiveMemory(bytes); }
    bool Take(uint64_t wanted) {
        if (wanted > RemainingMemory() || !TakeMemory(size_t(wanted))) return false;
        bytes = size_t(wanted);
        return true;
    }
    size_t bytes = 0;
};

struct MallocFree {
    void operator()(void* p) const { std::free(p); }
};

// The fewest bytes the first scan's entropy-coded data can take: every block of a
// Huffman-coded scan needs a code for its DC value, and a sequential scan one more for the
// end of its block.
uint64_t FewestScanBytes(const jpeg_decompress_struct& cinfo) {
    uint64_t blocks = 0;
    for (int i = 0; i < cinfo.comps_in_scan; ++i)
        blocks +=
            uint64_t(cinfo.cur_comp_info[i]->width_in_blocks) * cinfo.cur_comp_info[i]->height_in_blocks;
    const uint64_t bits = blocks * (cinfo.progressive_mode ? 1 : 2);
    return (bits + 7) / 8;
}

// Counts the scans from the first one's entropy-coded data (at `p`) to the end of the file.
int CountScans(const uint8_t* p, const uint8_t* end) {
    int scans = 1;
    while (p < end) {
        p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, size_t(end - p)));
        if (!p || end - p < 2) break;
        const uint8_t marker = p[1];
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            p += marker == 0xFF ? 1 : 2;  // stuffed byte, fill byte or restart marker
            continue;
        }
        if (marker == 0xD9) break;  // end of image
        if (end - p < 4) break;
        if (marker == 0xDA && ++scans > kMaxScans) return scans;
        p += 2 + ((p[2] << 8) | p[3]);  // skip the segment; entropy data follows a scan header
    }
    return scans;
}

bool IsAdobeCmyk(const jpeg_decompress_struct& cinfo) {
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// Up to this mean quantisation step of the coefficients a 2 x 2 IDCT reads, the luminance's
// last two refinements are dropped: measured on photographs and on noise from quality 90 up,
// that leaves the 2/8 decode 45 dB or more from the whole file's. Coarser steps keep them.
constexpr double kFineStep = 12;

// The lowest AC bit a component needs: full precision but for a finely quantised luminance
// decoded at 2 x 2, whose few output pixels average the error of the dropped bits away.
int AcBit(const jpeg_decompress_struct& cinfo, int component) {
    const jpeg_component_info& info = cinfo.comp_info[component];
    const JQUANT_TBL* table =
        info.quant_tbl_no < NUM_QUANT_TBLS ? cinfo.quant_tbl_ptrs[info.quant_tbl_no] : nullptr;
    if (component != 0 || info.DCT_scaled_size != 2 || !table) return 0;
    const uint64_t read = CoefficientsRead(2);
    double sum = 0;
    int count = 0;
    for (int k = 1; k < DCTSIZE2; ++k) {
        if ((read >> k & 1) == 0) continue;
        sum += table->quantval[k];
        ++count;
    }
    return sum <= kFineStep * count ? 2 : 0;
}

// Up to this size libjpeg's own whole-picture coefficient buffer is used: packing the blocks
// costs time on every scan, and below it memory is no concern.
constexpr uint64_t kCompactAbove = uint64_t{64} << 20;

uint64_t WholeBufferBytes(const jpeg_decompress_struct& cinfo) {
    uint64_t blocks = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& c = cinfo.comp_info[i];
        const uint64_t across =
            (uint64_t(cinfo.image_width) * c.h_samp_factor + 8 * cinfo.max_h_samp_factor - 1) /
            (8 * cinfo.max_h_samp_factor);
        const uint64_t down =
            (uint64_t(cinfo.image_height) * c.v_samp_factor + 8 * cinfo.max_v_samp_factor - 1) /
            (8 * cinfo.max_v_samp_factor);
        blocks += across * down;
    }
    return blocks * sizeof(JBLOCK);
}

// The most rows of each plane an iMCU row can hold: four times the largest DCT scale used.
constexpr int kMaxPlaneLines = 4 * 8;

// The colour of the planes a sink that takes planes gets, when every component decodes at the
// output's size (libjpeg scales a subsampled component's IDCT up to it where it can) and
// nothing but the drawing is to convert them; none otherwise.
std::optional<PlaneColour> PlanesTaken(const jpeg_decompress_struct& cinfo, bool converted) {
    // Every component's samples of an iMCU row must be the output's, across and down, so that
    // libjpeg writes as many rows of each as it is given room for.
    const int across = cinfo.max_h_samp_factor * cinfo.min_DCT_scaled_size;
    const int down = cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size;
    if (converted || down > kMaxPlaneLines) return std::nullopt;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& c = cinfo.comp_info[i];
        if (c.h_samp_factor * c.DCT_scaled_size != across || c.v_samp_factor * c.DCT_scaled_size != down)
            return std::nullopt;
    }
    if (cinfo.num_components == 1 && cinfo.jpeg_color_space == JCS_GRAYSCALE) return PlaneColour::Grey;
    if (cinfo.num_components == 3 && cinfo.jpeg_color_space == JCS_YCbCr) return PlaneColour::YCbCr;
    if (cinfo.num_components == 3 && cinfo.jpeg_color_space == JCS_RGB) return PlaneColour::Rgb;
    return std::nullopt;
}

// The bytes a plane's row takes as libjpeg writes it: whole blocks, the widest component's.
size_t PlaneStride(const jpeg_decompress_struct& cinfo) {
    size_t stride = 0;
    for (int i = 0; i < cinfo.num_components; ++i)
        stride =
            std::max(stride, size_t(cinfo.comp_info[i].width_in_blocks) * cinfo.comp_info[i].DCT_scaled_size);
    return stride;
}

// The coefficients each component's IDCT reads at the chosen scale.
std::vector<ComponentNeed> Needs(const jpeg_decompress_struct& cinfo) {
    std::vector<ComponentNeed> needs;
    for (int i = 0; i < cinfo.num_components; ++i)
        needs.push_back({cinfo.comp_info[i].component_id,
                         CoefficientsRead(cinfo.comp_info[i].DCT_scaled_size), AcBit(cinfo, i)});
    return needs;
}

class JpegDecoder : public Decoder {
public:
    JpegDecoder(std::shared_ptr<const FileBytes> bytes, int w, int h, int exifOrientation)
        : Decoder(std::move(bytes), w, h), orientation(exifOrientation) {}

    int Orientation() const override { return orientation; }
    bool HasAlpha() const override { return false; }

    Status Decode(int minWidth, int minHeight, Raster& out) override {
        RasterSink sink;
        if (Status status = DecodeRows(minWidth, minHeight, sink); status != Ok) return status;
        out = std::move(sink.raster);
        return Ok;
    }

    bool DecodesRows() const override { return true; }

    Status DecodeRows(int minWidth, int minHeight, RowSink& sink) override {
        // Declared before the decompressors that use it, so that it outlives them.
        std::unique_ptr<WholeCoefficients> whole;
        Decompressor jpeg;
        if (!jpeg.ReadHeader(file->data, file->size, kIccMarker)) return GenericError;
        jpeg_decompress_struct& cinfo = jpeg.cinfo;
        std::unique_ptr<JOCTET, MallocFree> profile;
        unsigned profileSize = 0;
        const bool cmyk = IsAdobeCmyk(cinfo);
        bool chosen = JpegGuarded(jpeg.errors, [&] {
            JOCTET* data = nullptr;
            if (jpeg_read_icc_profile(&cinfo, &data, &profileSize)) profile.reset(data);
            cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
            cinfo.dct_method = JDCT_ISLOW;
            cinfo.scale_denom = 8;
            for (cinfo.scale_num = 1; cinfo.scale_num < 8; ++cinfo.scale_num) {
                jpeg_calc_output_dimensions(&cinfo);
                if (int64_t(cinfo.output_width) >= int64_t(minWidth) * kScaleMargin &&
                    int64_t(cinfo.output_height) >= int64_t(minHeight) * kScaleMargin)
                    break;
            }
            jpeg_calc_output_dimensions(&cinfo);
        });
        if (!chosen) return GenericError;
        if (Status size = CheckDecodedSize(cinfo.output_width, cinfo.output_height); size != Ok) return size;

        // A progressive picture decoded small reads only the scans its scale needs, from a copy
        // of the file without the others.
        std::vector<uint8_t> kept;
        // Declared before the decompressor that uses it, so that it outlives it.
        std::unique_ptr<CompactCoefficients> coefficients;
        std::unique_ptr<Decompressor> partial;
        if (cinfo.progressive_mode) {
            try {
                const std::vector<ComponentNeed> needs = Needs(cinfo);
                std::vector<uint64_t> refined;
                kept = KeepNeededScans(file->data, file->size, needs, &refined);
                if (!kept.empty() && WholeBufferBytes(cinfo) > kCompactAbove) {
                    std::vector<CoefficientUse> uses;
                    for (size_t i = 0; i < needs.size(); ++i)
                        uses.push_back({needs[i].coefficients, refined[i]});
                    coefficients = std::make_unique<CompactCoefficients>(std::move(uses));
                }
                if (!kept.empty()) partial = std::make_unique<Decompressor>();
            } catch (const std::bad_alloc&) {
                return OutOfMemory;
            }
        }
        if (partial) {
            if (!partial->ReadHeader(kept.data(), kept.size(), kIccMarker)) return GenericError;
            jpeg_decompress_struct& same = partial->cinfo;
            const bool prepared = JpegGuarded(partial->errors, [&] {
                same.out_color_space = cinfo.out_color_space;
                same.dct_method = cinfo.dct_method;
                same.scale_num = cinfo.scale_num;
                same.scale_denom = cinfo.scale_denom;
                // Smoothing would guess the coefficients of the dropped scans, which the
                // full decode, having them all, never does.
                same.do_block_smoothing = FALSE;
                jpeg_calc_output_dimensions(&same);
            });
            // The coefficients the scale never reads are not kept at all.
            if (coefficients) coefficients->Install(same);
            if (!prepared || same.output_width != cinfo.output_width ||
                same.output_height != cinfo.output_height)
                return GenericError;
        }
        Decompressor& decoding = partial ? *partial : jpeg;

        // libjpeg's whole-picture coefficients are the job's memory too: taken from the budget
        // before the sink takes its share, so that an encoder fed the rows sees what is left.
        HeldMemory held;
        const bool wholeBuffer =
            decoding.cinfo.progressive_mode || decoding.cinfo.comps_in_scan < decoding.cinfo.num_components;
        if (wholeBuffer && !coefficients) {
            if (!held.Take(WholeBufferBytes(cinfo))) return OutOfMemory;
            try {
                whole = std::make_unique<WholeCoefficients>();
            } catch (const std::bad_alloc&) {
                return OutOfMemory;
            }
            whole->Install(decoding.cinfo);
        }
        const int width = int(cinfo.output_width), height = int(cinfo.output_height);
        std::vector<uint8_t> cmykRow;
        std::unique_ptr<CmykToRgb> toRgb;
        std::unique_ptr<SrgbConversion> toSrgb;
        try {
            if (cmyk) {
                cmykRow.resize(size_t(width) * 4);
                toRgb = std::make_unique<CmykToRgb>(profile.get(), profileSize, cinfo.saw_Adobe_marker);
            } else if (profile) {
                toSrgb = std::make_unique<SrgbConversion>(profile.get(), profileSize, 3);
            }
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        jpeg_decompress_struct& reading = decoding.cinfo;
        const std::optional<PlaneColour> planes =
            sink.TakesPlanes() && !cmyk ? PlanesTaken(reading, toSrgb && toSrgb->Converts()) : std::nullopt;
        const size_t planeStride = PlaneStride(reading);
        if (Status begun =
                planes ? sink.BeginPlanes(width, height, *planes, planeStride) : sink.Begin(width, height, 3);
            begun != Ok)
            return begun;
        reading.mem->max_memory_to_use = long(RemainingMemory() + held.bytes);
        Status taken = Ok;
        const bool decoded = JpegGuarded(decoding.errors, [&] {
            if (planes) {
                reading.raw_data_out = TRUE;
                reading.out_color_space = reading.jpeg_color_space;
            }
            jpeg_start_decompress(&reading);
            const size_t stride = size_t(width) * 3;
            // The planes come an iMCU row at a time, the last one's rows past the picture unused.
            const JDIMENSION lines = JDIMENSION(reading.max_v_samp_factor * reading.min_DCT_scaled_size);
            while (planes && reading.output_scanline < reading.output_height) {
                const JDIMENSION before = reading.output_scanline;
                uint8_t* rows = sink.Rows(int(lines));
                std::array<JSAMPROW, kMaxPlaneLines * 3> pointers;
                std::array<JSAMPARRAY, 3> components;
                for (int c = 0; c < reading.num_components; ++c) {
                    components[size_t(c)] = &pointers[size_t(c) * lines];
                    for (JDIMENSION i = 0; i < lines; ++i)
                        pointers[c * lines + i] = rows + (c * lines + i) * planeStride;
                }
                const JDIMENSION got = jpeg_read_raw_data(&reading, components.data(), lines);
                if (decoding.errors.NothingDecoded()) return;
                if (got == 0) {
                    taken = GenericError;
                    return;
                }
                if ((taken = sink.Take(int(std::min(got, reading.output_height - before)))) != Ok) return;
            }
            while (!planes && reading.output_scanline < reading.output_height) {
                const JDIMENSION count =
                    cmyk ? 1 : std::min<JDIMENSION>(4, reading.output_height - reading.output_scanline);
                uint8_t* rows = sink.Rows(int(count));
                JDIMENSION got = 0;
                if (cmyk) {
                    JSAMPROW line = cmykRow.data();
                    got = jpeg_read_scanlines(&reading, &line, 1);
                    if (got) toRgb->Convert(cmykRow.data(), rows, width);
                } else {
                    JSAMPROW lines[4];
                    for (JDIMENSION i = 0; i < count; ++i) lines[i] = rows + stride * i;
                    got = jpeg_read_scanlines(&reading, lines, count);
                }
                // A file cut off shows what it holds, grey below; one that holds no row is no
                // picture, and the sink gets none of it.
                if (decoding.errors.NothingDecoded()) return;
                if (got == 0) {
                    taken = GenericError;
                    return;
                }
                if (toSrgb) toSrgb->Convert(rows, width, int(got));
                if ((taken = sink.Take(int(got))) != Ok) return;
            }
            jpeg_finish_decompress(&reading);
        });
        if (!decoded || decoding.errors.NothingDecoded()) return GenericError;
        return taken;
    }

private:
    int orientation;
};

}  // namespace

bool IsJpeg(const uint8_t* bytes, size_t size) {
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Status OpenJpeg(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!IsJpeg(file->data, file->size)) return UnknownImageFormat;
    Decompressor jpeg;
    if (!jpeg.ReadHeader(file->data, file->size, kExifMarker)) return GenericError;
    const jpeg_decompress_struct& cinfo = jpeg.cinfo;
    // The arithmetic coder can store a block in a tiny fraction of a bit, so nothing bounds
    // what such a file may claim; it is rare enough not to be read at all.
    if (cinfo.arith_code) return NotImplemented;
    // The data present fills at most this many of the rows: a few hundred bytes claiming
    // 65500 x 65500 pixels are refused here, before decoding, and a photograph cut short is not.
    const size_t remaining = cinfo.src->bytes_in_buffer;
    const uint64_t fewest = FewestScanBytes(cinfo);
    const uint64_t rowsHeld =
        remaining >= fewest ? cinfo.image_height : uint64_t(cinfo.image_height) * remaining / fewest;
    if (!BacksItsSize(rowsHeld, cinfo.image_height, uint64_t(cinfo.image_width) * cinfo.num_components))
        return GenericError;
    if (cinfo.progressive_mode &&
        CountScans(file->data + (file->size - remaining), file->data + file->size) > kMaxScans)
        return GenericError;

    int orientation = 1;
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == kExifMarker && marker->data_length > 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            orientation = ExifOrientation(marker->data, marker->data_length);
            break;
        }
    }
    out = std::make_unique<JpegDecoder>(std::move(file), int(cinfo.image_width), int(cinfo.image_height),
                                        orientation);
    return Ok;
}

}  // namespace imaging
