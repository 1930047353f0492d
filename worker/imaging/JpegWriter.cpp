#include "worker/imaging/JpegWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "worker/imaging/JpegCoefficients.h"
#include "worker/imaging/JpegErrors.h"

namespace imaging {
namespace {

constexpr int32_t kFullChromaQuality = 90;

struct MallocBuffer {
    ~MallocBuffer() { std::free(data); }
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

}  // namespace

struct JpegEncoder::Compressor {
    Compressor() {
        std::memset(&cinfo, 0, sizeof cinfo);
        cinfo.err = InstallJpegErrors(errors);
    }
    ~Compressor() { jpeg_destroy_compress(&cinfo); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    // The coefficients held for fitting the Huffman tables, in blocks that may share large pages.
    WholeCoefficients coefficients;
    bool failed = false;

    // Runs the libjpeg calls of `body` unless an earlier one failed; false when any did.
    template <class Body>
    bool Guarded(Body&& body) {
        failed = failed || !JpegGuarded(errors, body);
        return !failed;
    }
};

JpegEncoder::JpegEncoder(int32_t quality, std::function<void(jpeg_compress_struct*)> setDestination)
    : quality(quality), setDestination(std::move(setDestination)) {}

JpegEncoder::~JpegEncoder() = default;

Status JpegEncoder::Begin(int w, int h, int c) {
    if (quality < 0 || quality > 100) return InvalidParameter;
    if (w <= 0 || h <= 0 || (c != 3 && c != 4)) return InvalidParameter;
    width = w;
    channels = c;
    if (channels == 4) opaque.resize(size_t(width) * 3);
    jpeg = std::make_unique<Compressor>();
    jpeg_compress_struct& cinfo = jpeg->cinfo;
    const bool begun = jpeg->Guarded([&] {
        jpeg_create_compress(&cinfo);
        setDestination(&cinfo);
        cinfo.image_width = JDIMENSION(w);
        cinfo.image_height = JDIMENSION(h);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        // libjpeg reads 0 as 1; forcing baseline keeps every table entry within 8 bits.
        jpeg_set_quality(&cinfo, quality, TRUE);
        cinfo.dct_method = JDCT_ISLOW;
        // Halving the colour resolution caps a high quality's fidelity far below what its
        // tables promise, so from kFullChromaQuality on every component is kept whole.
        const bool fullChroma = quality >= kFullChromaQuality;
        if (fullChroma) cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
        // Tables fitted to the picture cost one more pass over its coefficients and save
        // a tenth of a small file's bytes without changing a pixel. That pass holds all the
        // coefficients (two bytes a sample), so a picture too large for what the job's memory
        // budget has left (one kept at a 108 MP photograph's size) takes the standard ones.
        const uint64_t coefficientBytes = uint64_t(w) * uint64_t(h) * (fullChroma ? 6 : 3);
        cinfo.optimize_coding = coefficientBytes <= RemainingMemory() ? TRUE : FALSE;
        if (cinfo.optimize_coding) jpeg->coefficients.Install(cinfo);
        cinfo.mem->max_memory_to_use = long(RemainingMemory());
        jpeg_start_compress(&cinfo, TRUE);
    });
    return begun ? Ok : GenericError;
}

uint8_t* JpegEncoder::Rows(int count) {
    const size_t bytes = size_t(width) * channels * size_t(count);
    if (band.size() < bytes) band.resize(bytes);
    return band.data();
}

Status JpegEncoder::Take(int count) { return Write(band.data(), count); }

Status JpegEncoder::Write(const uint8_t* rows, int count) {
    if (!jpeg) return InvalidParameter;
    const size_t stride = size_t(width) * channels;
    for (int y = 0; y < count; ++y) {
        const uint8_t* in = rows + stride * y;
        JSAMPROW line = const_cast<JSAMPROW>(in);
        if (channels == 4) {
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    opaque[size_t(x) * 3 + c] = uint8_t((in[x * 4 + c] * in[x * 4 + 3] + 127) / 255);
            line = opaque.data();
        }
        if (!jpeg->Guarded([&] { jpeg_write_scanlines(&jpeg->cinfo, &line, 1); })) return GenericError;
    }
    return Ok;
}

Status JpegEncoder::Finish() {
    if (!jpeg) return InvalidParameter;
    return jpeg->Guarded([&] { jpeg_finish_compress(&jpeg->cinfo); }) ? Ok : GenericError;
}

JpegFill RasterFill(const Raster& picture) {
    return [&picture](JpegEncoder& encoder) {
        if (Status begun = encoder.Begin(picture.width, picture.height, picture.channels); begun != Ok)
            return begun;
        return encoder.Write(picture.pixels.data(), picture.height);
    };
}

namespace {

Status Encode(int32_t quality, const std::function<void(jpeg_compress_struct*)>& setDestination,
              const JpegFill& fill) {
    JpegEncoder encoder(quality, setDestination);
    if (Status filled = fill(encoder); filled != Ok) return filled;
    return encoder.Finish();
}

}  // namespace

Status WriteJpeg(int32_t quality, std::FILE* file, const JpegFill& fill) {
    Status status = Encode(
        quality, [file](jpeg_compress_struct* cinfo) { jpeg_stdio_dest(cinfo, file); }, fill);
    if (status == Ok && std::ferror(file)) status = Win32Error;
    return status;
}

Status WriteJpeg(int32_t quality, std::vector<uint8_t>& bytes, const JpegFill& fill) {
    MallocBuffer buffer;
    Status status = Encode(
        quality, [&buffer](jpeg_compress_struct* cinfo) { jpeg_mem_dest(cinfo, &buffer.data, &buffer.size); },
        fill);
    if (status == Ok) bytes.assign(buffer.data, buffer.data + buffer.size);
    return status;
}

}  // namespace imaging
