#include "tests/worker/imaging/support/fixture_png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <stdexcept>

namespace fixture {
namespace {

void WriteToVector(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

int ChannelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// A 16-bit sample is value x 257 moved by 128 towards the middle: rounding to 8 bits gives the
// value back, while keeping the high byte (truncation) gives one less or more.
uint32_t Sample(uint8_t value, int bitDepth) {
    if (bitDepth != 16) return value * ((1u << bitDepth) - 1) / 255;
    if (value == 0 || value == 255) return value * 257u;
    return value < 128 ? value * 257u - 128 : value * 257u + 128;
}

std::vector<uint32_t> Samples(const PngSpec& spec, const Picture& picture, int x, int y) {
    const Rgba c = picture.At(x, y);
    switch (spec.colourType) {
    case PNG_COLOR_TYPE_PALETTE:
        return {picture.IndexAt(x, y)};
    case PNG_COLOR_TYPE_GRAY:
        return {Sample(c.r, spec.bitDepth)};
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return {Sample(c.r, spec.bitDepth), Sample(c.a, spec.bitDepth)};
    case PNG_COLOR_TYPE_RGB:
        return {Sample(c.r, spec.bitDepth), Sample(c.g, spec.bitDepth), Sample(c.b, spec.bitDepth)};
    default:
        return {Sample(c.r, spec.bitDepth), Sample(c.g, spec.bitDepth), Sample(c.b, spec.bitDepth),
                Sample(c.a, spec.bitDepth)};
    }
}

std::vector<png_byte> Row(const PngSpec& spec, const Picture& picture, int y) {
    const int depth = spec.bitDepth;
    std::vector<png_byte> row((size_t(picture.width) * ChannelsOf(spec.colourType) * depth + 7) / 8);
    size_t bit = 0;
    for (int x = 0; x < picture.width; ++x) {
        for (uint32_t s : Samples(spec, picture, x, y)) {
            if (depth == 16) {
                row[bit / 8] = png_byte(s >> 8);
                row[bit / 8 + 1] = png_byte(s);
            } else {
                row[bit / 8] |= png_byte(s << (8 - depth - bit % 8));
            }
            bit += depth;
        }
    }
    return row;
}

void SetTransparency(png_structp png, png_infop info, const PngSpec& spec, const Picture& picture) {
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_byte> alphas;
        for (const Rgba& c : picture.palette) alphas.push_back(c.a);
        if (std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 255; }))
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        return;
    }
    if (spec.colourType & PNG_COLOR_MASK_ALPHA) return;
    for (const Rgba& c : picture.palette) {
        if (c.a != 0) continue;
        png_color_16 colour{};
        colour.red = png_uint_16(Sample(c.r, spec.bitDepth));
        colour.green = png_uint_16(Sample(c.g, spec.bitDepth));
        colour.blue = png_uint_16(Sample(c.b, spec.bitDepth));
        colour.gray = colour.red;
        png_set_tRNS(png, info, nullptr, 0, &colour);
        return;
    }
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

}  // namespace

std::vector<uint8_t> MakePng(const PngSpec& spec, const Picture& picture, const PngChunks& chunks) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> rowPointers;
    std::vector<png_color> colours;
    for (const Rgba& c : picture.palette) colours.push_back({c.r, c.g, c.b});
    for (int y = 0; y < picture.height; ++y) rows.push_back(Row(spec, picture, y));
    for (auto& row : rows) rowPointers.push_back(row.data());
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the fixture");
    }
    png_set_write_fn(png, &out, WriteToVector, nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    SetTransparency(png, info, spec, picture);
    if (!chunks.icc.empty())
        png_set_iCCP(png, info, "fixture", PNG_COMPRESSION_TYPE_BASE, chunks.icc.data(),
                     png_uint_32(chunks.icc.size()));
    if (chunks.gamma != 0) png_set_gAMA(png, info, chunks.gamma);
    std::vector<png_byte> exif = chunks.exif;
    if (!exif.empty()) png_set_eXIf_1(png, info, png_uint_32(exif.size()), exif.data());
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void SetPngSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
    // Signature, then IHDR: length, type, width, height, five bytes, CRC over type and data.
    PutBe32(png.data() + 16, width);
    PutBe32(png.data() + 20, height);
    PutBe32(png.data() + 29, Crc32(png.data() + 12, 17));
}

}  // namespace fixture
