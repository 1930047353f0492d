#include "tests/worker/imaging/support/fixture_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>

namespace fixture {
namespace {

int WriteToVector(GifFileType* gif, const GifByteType* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

// Colour maps hold a power of two of entries.
ColorMapObject* MapOf(const std::vector<Rgba>& colours) {
    int size = 2;
    while (size < int(colours.size())) size *= 2;
    std::vector<GifColorType> entries(size, GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i) entries[i] = {colours[i].r, colours[i].g, colours[i].b};
    return GifMakeMapObject(size, entries.data());
}

std::vector<int> StoredRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    }
    return rows;
}

void Check(int result) {
    if (result == GIF_ERROR) throw std::runtime_error("giflib could not write the fixture");
}

}  // namespace

std::vector<uint8_t> MakeGif(const Picture& picture, int screenWidth, int screenHeight,
                             const GifFrame& frame) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    if (!gif) throw std::runtime_error("giflib could not start the fixture");
    ColorMapObject* colours = MapOf(picture.palette);
    ColorMapObject* other = MapOf(std::vector<Rgba>(picture.palette.size(), Rgba{128, 128, 128}));
    EGifSetGifVersion(gif, true);
    Check(EGifPutScreenDesc(gif, screenWidth, screenHeight, colours->BitsPerPixel, 0,
                            frame.localColours ? other : colours));
    if (frame.transparent >= 0) {
        const GifByteType control[4] = {1, 0, 0, GifByteType(frame.transparent)};
        Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control));
    }
    Check(EGifPutImageDesc(gif, frame.left, frame.top, picture.width, picture.height, frame.interlaced,
                           frame.localColours ? colours : nullptr));
    std::vector<GifPixelType> line(picture.width);
    for (int y : StoredRowOrder(picture.height, frame.interlaced)) {
        for (int x = 0; x < picture.width; ++x) line[x] = picture.IndexAt(x, y);
        Check(EGifPutLine(gif, line.data(), picture.width));
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(colours);
    GifFreeMapObject(other);
    return out;
}

std::vector<uint8_t> GifScreen(int width, int height, const std::vector<Rgba>& colours) {
    std::vector<uint8_t> gif{'G',
                             'I',
                             'F',
                             '8',
                             '9',
                             'a',
                             uint8_t(width),
                             uint8_t(width >> 8),
                             uint8_t(height),
                             uint8_t(height >> 8)};
    int bits = 1;
    while ((1u << bits) < colours.size()) ++bits;
    gif.push_back(uint8_t(colours.empty() ? 0 : 0x80 | (bits - 1)));
    gif.resize(gif.size() + 2, 0);  // background index, aspect ratio
    if (colours.empty()) return gif;
    for (int i = 0; i < (1 << bits); ++i) {
        const Rgba c = i < int(colours.size()) ? colours[i] : Rgba{};
        gif.insert(gif.end(), {c.r, c.g, c.b});
    }
    return gif;
}

void AppendGifImage(std::vector<uint8_t>& gif, int width, int height, int minCodeSize,
                    const std::vector<uint8_t>& lzw) {
    gif.insert(gif.end(),
               {0x2C, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8),
                0, uint8_t(minCodeSize)});
    for (size_t pos = 0; pos < lzw.size(); pos += 255) {
        const size_t n = std::min<size_t>(255, lzw.size() - pos);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), lzw.begin() + pos, lzw.begin() + pos + n);
    }
    gif.push_back(0);
}

std::vector<uint8_t> PackCodes(const std::vector<int>& codes, int bits) {
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int filled = 0;
    for (int code : codes) {
        buffer |= uint32_t(code) << filled;
        for (filled += bits; filled >= 8; filled -= 8, buffer >>= 8) out.push_back(uint8_t(buffer));
    }
    if (filled > 0) out.push_back(uint8_t(buffer));
    return out;
}

std::vector<uint8_t> LiteralLzw(const std::vector<uint8_t>& indices) {
    constexpr int kClear = 256, kEnd = 257;
    std::vector<int> codes;
    for (size_t i = 0; i < indices.size(); ++i) {
        // Each literal adds a dictionary entry; clearing in time keeps every code 9 bits wide.
        if (i % 254 == 0) codes.push_back(kClear);
        codes.push_back(indices[i]);
    }
    codes.push_back(kEnd);
    return PackCodes(codes, 9);
}

}  // namespace fixture
