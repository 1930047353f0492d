#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "worker/imaging/JpegErrors.h"
#include "worker/imaging/JpegWriter.h"

namespace imaging {
namespace {

constexpr int32_t kFullChromaQuality = 90;

class Compressor {
public:
    Compressor() {
        std::memset(&cinfo, 0, sizeof cinfo);
        cinfo.err = InstallJpegErrors(errors);
    }
    ~Compressor() { jpeg_destroy_compress(&cinfo); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
};

Status Encode(const Raster& picture, int32_t quality,
              const std::function<void(j_compress_ptr)>& setDestination) {
    if (quality < 0 || quality > 100) return InvalidParameter;
    if (picture.width <= 0 || picture.height <= 0 || (picture.channels != 3 && picture.channels != 4))
        return InvalidParameter;
    std::vector<uint8_t> row;
    if (picture.channels == 4) row.resize(size_t(picture.width) * 3);
    Compressor jpeg;
    jpeg_compress_struct& cinfo = jpeg.cinfo;
    const bool written = JpegGuarded(jpeg.errors, [&] {
        jpeg_create_compress(&cinfo);
        setDestination(&cinfo);
        cinfo.image_width = JDIMENSION(picture.width);
        cinfo.image_height = JDIMENSION(picture.height);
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
        const uint64_t coefficientBytes =
            uint64_t(picture.width) * uint64_t(picture.height) * (fullChroma ? 6 : 3);
        cinfo.optimize_coding = coefficientBytes <= RemainingMemory() ? TRUE : FALSE;
        cinfo.mem->max_memory_to_use = long(RemainingMemory());
        jpeg_start_compress(&cinfo, TRUE);
        const size_t stride = size_t(picture.width) * picture.channels;
        while (cinfo.next_scanline < cinfo.image_height) {
            const uint8_t* in = &picture.pixels[stride * cinfo.next_scanline];
            JSAMPROW line = const_cast<JSAMPROW>(in);
            if (picture.channels == 4) {
                for (int x = 0; x < picture.width; ++x)
                    for (int c = 0; c < 3; ++c)
                        row[size_t(x) * 3 + c] = uint8_t((in[x * 4 + c] * in[x * 4 + 3] + 127) / 255);
                line = row.data();
            }
            jpeg_write_scanlines(&cinfo, &line, 1);
        }
        jpeg_finish_compress(&cinfo);
    });
    return written ? Ok : GenericError;
}

struct MallocBuffer {
    ~MallocBuffer() { std::free(data); }
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

}  // namespace

Status WriteJpeg(const Raster& picture, int32_t quality, std::FILE* file) {
    Status status = Encode(picture, quality, [file](j_compress_ptr cinfo) { jpeg_stdio_dest(cinfo, file); });
    if (status == Ok && std::ferror(file)) status = Win32Error;
    return status;
}

Status WriteJpeg(const Raster& picture, int32_t quality, std::vector<uint8_t>& bytes) {
    MallocBuffer buffer;
    Status status = Encode(picture, quality, [&buffer](j_compress_ptr cinfo) {
        jpeg_mem_dest(cinfo, &buffer.data, &buffer.size);
    });
    if (status == Ok) bytes.assign(buffer.data, buffer.data + buffer.size);
    return status;
}

}  // namespace imaging
