#include "tests/worker/imaging/support/fixture_bmp.h"

#include <bit>

namespace fixture {
namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::array<uint32_t, 4> MasksOf(const BmpLayout& layout) {
    if (layout.compression == 3 || layout.compression == 6) return layout.masks;
    if (layout.bitCount == 16) return {0x7C00, 0x03E0, 0x1F, 0};
    return {0xFF0000, 0xFF00, 0xFF, layout.bitCount == 32 ? 0xFF000000u : 0};
}

uint32_t Scale(uint8_t value, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint64_t max = mask >> shift;
    return uint32_t((value * max + 127) / 255) << shift;
}

std::vector<uint8_t> Row(const BmpLayout& layout, const Picture& picture, int y) {
    std::vector<uint8_t> row;
    const int bpp = layout.bitCount;
    if (bpp <= 8) {
        row.assign((size_t(picture.width) * bpp + 7) / 8, 0);
        for (int x = 0; x < picture.width; ++x) {
            const int bit = x * bpp;
            row[bit / 8] |= uint8_t(picture.IndexAt(x, y) << (8 - bpp - bit % 8));
        }
    } else {
        const auto masks = MasksOf(layout);
        for (int x = 0; x < picture.width; ++x) {
            const Rgba c = picture.At(x, y);
            Put(row,
                Scale(c.r, masks[0]) | Scale(c.g, masks[1]) | Scale(c.b, masks[2]) | Scale(c.a, masks[3]),
                bpp / 8);
        }
    }
    while (row.size() % 4) row.push_back(0);
    return row;
}

// Runs of one index, at most 255 long, each row closed by end-of-line, the file by end-of-bitmap.
void RleRow(const BmpLayout& layout, const Picture& picture, int y, std::vector<uint8_t>& out) {
    for (int x = 0; x < picture.width;) {
        const uint8_t index = picture.IndexAt(x, y);
        int run = 1;
        while (x + run < picture.width && run < 255 && picture.IndexAt(x + run, y) == index) ++run;
        out.push_back(uint8_t(run));
        out.push_back(layout.compression == 2 ? uint8_t(index << 4 | index) : index);
        x += run;
    }
    out.insert(out.end(), {0, 0});
}

}  // namespace

std::vector<uint8_t> MakeBmpFile(const BmpLayout& layout, int width, int height,
                                 const std::vector<Rgba>& palette, const std::vector<uint8_t>& pixels) {
    const bool core = layout.headerSize == 12;
    const bool masksAfter = layout.headerSize == 40 && (layout.compression == 3 || layout.compression == 6);
    const uint32_t masksSize = masksAfter ? (layout.compression == 6 ? 16 : 12) : 0;
    const uint32_t offset = 14 + layout.headerSize + masksSize + uint32_t(palette.size()) * (core ? 3 : 4);
    std::vector<uint8_t> out{'B', 'M'};
    Put(out, offset + uint32_t(pixels.size()), 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    std::vector<uint8_t> info;
    Put(info, layout.headerSize, 4);
    if (core) {
        Put(info, width, 2);
        Put(info, height, 2);
        Put(info, 1, 2);
        Put(info, layout.bitCount, 2);
    } else {
        Put(info, width, 4);
        Put(info, uint32_t(layout.topDown ? -height : height), 4);
        Put(info, 1, 2);
        Put(info, layout.bitCount, 2);
        Put(info, layout.compression, 4);
        Put(info, uint32_t(pixels.size()), 4);
        Put(info, 2835, 4);
        Put(info, 2835, 4);
        Put(info, uint32_t(palette.size()), 4);
        Put(info, 0, 4);
    }
    // Smaller OS/2 2.x headers simply stop early.
    info.resize(layout.headerSize, 0);
    if (layout.headerSize >= 52 && layout.headerSize != 64) {
        for (int i = 0; i < 3 + (layout.headerSize >= 56); ++i) {
            for (int b = 0; b < 4; ++b) info[40 + 4 * i + b] = uint8_t(layout.masks[i] >> (8 * b));
        }
    }
    out.insert(out.end(), info.begin(), info.end());
    for (uint32_t i = 0; i < masksSize / 4; ++i) Put(out, layout.masks[i], 4);
    for (const Rgba& c : palette) {
        out.insert(out.end(), {c.b, c.g, c.r});
        if (!core) out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<uint8_t> MakeBmp(const BmpLayout& layout, const Picture& picture) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < picture.height; ++i) {
        const int y = layout.topDown ? i : picture.height - 1 - i;
        if (layout.compression == 1 || layout.compression == 2) {
            RleRow(layout, picture, y, pixels);
        } else {
            const auto row = Row(layout, picture, y);
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }
    if (layout.compression == 1 || layout.compression == 2) pixels.insert(pixels.end(), {0, 1});
    const std::vector<Rgba> palette = layout.bitCount <= 8 ? picture.palette : std::vector<Rgba>{};
    return MakeBmpFile(layout, picture.width, picture.height, palette, pixels);
}

}  // namespace fixture
