#include "tests/worker/imaging/support/jpeg_fixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

#include "tests/worker/imaging/support/fixture_exif.h"

namespace jpeg_fixture {
namespace {

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void Jump(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1); }

// Any warning makes the read fail: the files checked here must be flawless.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) Jump(cinfo);
}

}  // namespace

Sample Quadrants(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom) return right ? Sample{0, 255, 0, 0} : Sample{255, 0, 0, 0};
    return right ? Sample{255, 255, 255, 0} : Sample{0, 0, 255, 0};
}

Sample QuadrantInks(int x, int y, int width, int height, bool adobe) {
    const Sample rgb = Quadrants(x, y, width, height);
    Sample ink{uint8_t(255 - rgb[0]), uint8_t(255 - rgb[1]), uint8_t(255 - rgb[2]), 0};
    if (adobe)
        for (auto& v : ink) v = uint8_t(255 - v);
    return ink;
}

std::vector<uint8_t> MakeJpeg(const JpegSpec& spec) {
    jpeg_compress_struct cinfo{};
    Errors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Jump;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int channels = spec.colour == Colour::Rgb ? 3 : spec.colour == Colour::Grey ? 1 : 4;
    std::vector<uint8_t> row(size_t(spec.width) * channels);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw std::runtime_error("libjpeg could not write the fixture");
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = spec.width;
    cinfo.image_height = spec.height;
    cinfo.input_components = channels;
    cinfo.in_color_space = channels == 3 ? JCS_RGB : channels == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    if (spec.colour == Colour::Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    cinfo.restart_in_rows = spec.restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    if (spec.orientation) {
        const auto exif = fixture::ExifWithOrientation(spec.orientation, false);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    if (!spec.icc.empty()) jpeg_write_icc_profile(&cinfo, spec.icc.data(), unsigned(spec.icc.size()));
    const bool inks = spec.colour == Colour::Cmyk || spec.colour == Colour::Ycck;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < spec.width; ++x) {
            const Sample s = spec.pixel ? spec.pixel(x, y)
                : inks                  ? QuadrantInks(x, y, spec.width, spec.height, true)
                                        : Quadrants(x, y, spec.width, spec.height);
            for (int c = 0; c < channels; ++c) row[size_t(x) * channels + c] = s[c];
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> bytes, int width, int height) {
    for (size_t i = 2; i + 9 < bytes.size();) {
        const uint8_t marker = bytes[i + 1];
        if (marker >= 0xC0 && marker <= 0xC2) {
            bytes[i + 5] = uint8_t(height >> 8), bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8), bytes[i + 8] = uint8_t(width);
            return bytes;
        }
        i += 2 + ((bytes[i + 2] << 8) | bytes[i + 3]);
    }
    throw std::runtime_error("no frame header");
}

std::array<int, 3> Readback::At(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

namespace {

// The marker of the first frame header (0xC0 for baseline), or 0 when there is none.
int FrameMarker(const std::vector<uint8_t>& bytes) {
    for (size_t i = 2; i + 3 < bytes.size() && bytes[i] == 0xFF;
         i += 2 + size_t((bytes[i + 2] << 8) | bytes[i + 3])) {
        const uint8_t m = bytes[i + 1];
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) return m;
    }
    return 0;
}

}  // namespace

Readback ReadJpeg(const std::vector<uint8_t>& bytes, int eighths) {
    Readback result;
    jpeg_decompress_struct cinfo{};
    Errors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Jump;
    errors.manager.emit_message = OnMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return Readback{};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    for (int m = 1; m < 16; ++m) jpeg_save_markers(&cinfo, JPEG_APP0 + m, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    result.components = cinfo.num_components;
    result.progressive = jpeg_has_multiple_scans(&cinfo);
    if (cinfo.quant_tbl_ptrs[0]) result.firstLuminanceQuantizer = cinfo.quant_tbl_ptrs[0]->quantval[0];
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = unsigned(eighths);
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    result.width = int(cinfo.output_width);
    result.height = int(cinfo.output_height);
    result.baseline = FrameMarker(bytes) == 0xC0 && cinfo.data_precision == 8;
    result.lumaSampling[0] = cinfo.comp_info[0].h_samp_factor;
    result.lumaSampling[1] = cinfo.comp_info[0].v_samp_factor;
    result.hasMetadata = cinfo.marker_list != nullptr;
    result.rgb.resize(size_t(result.width) * result.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW line = &result.rgb[size_t(cinfo.output_scanline) * result.width * 3];
        jpeg_read_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    result.ok = true;
    return result;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace jpeg_fixture
