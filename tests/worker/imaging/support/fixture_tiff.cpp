#include "tests/worker/imaging/support/fixture_tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <stdexcept>

namespace fixture {

void WriteTiff(const std::filesystem::path& path, const Picture& picture, const TiffLayout& layout) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) throw std::runtime_error("cannot write " + path.string());
    const int samples = layout.colour == TiffColour::Rgb                         ? 3
        : layout.colour == TiffColour::Rgba || layout.colour == TiffColour::Cmyk ? 4
                                                                                 : 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(picture.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(layout.orientation));
    switch (layout.colour) {
    case TiffColour::Rgb:
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        break;
    case TiffColour::Rgba: {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
        break;
    }
    case TiffColour::Grey:
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        break;
    case TiffColour::Palette: {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        std::vector<uint16_t> r(size_t(1) << layout.bits), g(r.size()), b(r.size());
        for (size_t i = 0; i < picture.palette.size() && i < r.size(); ++i) {
            r[i] = uint16_t(picture.palette[i].r * 257);
            g[i] = uint16_t(picture.palette[i].g * 257);
            b[i] = uint16_t(picture.palette[i].b * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        break;
    }
    case TiffColour::Cmyk:
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
        break;
    }
    if (!layout.icc.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(layout.icc.size()), layout.icc.data());

    const int bytes = layout.bits / 8;
    auto sample = [&](std::vector<uint8_t>& row, int value) {
        if (bytes == 1) {
            row.push_back(uint8_t(value));
            return;
        }
        const uint16_t wide = uint16_t(value * 257);
        row.insert(row.end(), {uint8_t(wide), uint8_t(wide >> 8)});  // written in the machine's order
    };
    std::vector<std::vector<uint8_t>> rows(size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba c = picture.At(x, y);
            switch (layout.colour) {
            case TiffColour::Rgb:
            case TiffColour::Rgba:
                for (int v : {c.r, c.g, c.b}) sample(rows[y], v);
                if (layout.colour == TiffColour::Rgba) sample(rows[y], c.a);
                break;
            case TiffColour::Grey:
                sample(rows[y], c.r);
                break;
            case TiffColour::Palette:
                rows[y].push_back(picture.IndexAt(x, y));
                break;
            case TiffColour::Cmyk:
                for (int v : {255 - c.r, 255 - c.g, 255 - c.b, 0}) sample(rows[y], v);
                break;
            }
        }
    }
    if (layout.tiled) {
        constexpr uint32_t kTile = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
        const size_t pixelBytes = rows[0].size() / size_t(picture.width);
        std::vector<uint8_t> tile(kTile * kTile * pixelBytes);
        for (uint32_t ty = 0; ty < uint32_t(picture.height); ty += kTile) {
            for (uint32_t tx = 0; tx < uint32_t(picture.width); tx += kTile) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = ty; y < ty + kTile && y < uint32_t(picture.height); ++y)
                    for (uint32_t x = tx; x < tx + kTile && x < uint32_t(picture.width); ++x)
                        std::copy_n(rows[y].data() + x * pixelBytes, pixelBytes,
                                    tile.data() + ((y - ty) * kTile + (x - tx)) * pixelBytes);
                TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(7));
        for (int y = 0; y < picture.height; ++y) TIFFWriteScanline(tif, rows[y].data(), uint32_t(y), 0);
    }
    TIFFClose(tif);
}

std::vector<uint8_t> DirectoryFirst(const std::vector<uint8_t>& tiff) {
    auto get = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | tiff.at(at + size_t(i));
        return v;
    };
    auto put = [](std::vector<uint8_t>& out, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    if (get(0, 2) != 0x4949) throw std::runtime_error("not a little-endian TIFF");
    const size_t directory = get(4, 4), entries = get(directory, 2);
    std::vector<uint8_t> out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    out.resize(8 + 2 + entries * 12 + 4);
    std::copy_n(tiff.begin() + long(directory), 2 + entries * 12, out.begin() + 8);
    put(out, 10 + entries * 12, 0);  // no second page
    // Values too long for their entry come next, then the strips or tiles in their order.
    static const int kTypeBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    size_t chunks = 0, oldOffsets = 0, newOffsets = 0, oldCounts = 0;
    int countBytes = 4;
    for (size_t e = 0; e < entries; ++e) {
        const size_t entry = directory + 2 + e * 12, copy = 10 + e * 12;
        const uint32_t tag = get(entry, 2), type = get(entry + 2, 2), count = get(entry + 4, 4);
        const size_t bytes = size_t(count) * size_t(kTypeBytes[type < 13 ? type : 0]);
        size_t oldValue = entry + 8, newValue = copy + 8;
        if (bytes > 4) {
            oldValue = get(entry + 8, 4);
            newValue = out.size();
            out.insert(out.end(), tiff.begin() + long(oldValue), tiff.begin() + long(oldValue + bytes));
            put(out, copy + 8, uint32_t(newValue));
        }
        if (tag == 273 || tag == 324) {  // strip or tile offsets
            if (type != 4) throw std::runtime_error("offsets not of type LONG");
            chunks = count, oldOffsets = oldValue, newOffsets = newValue;
        } else if (tag == 279 || tag == 325) {  // their byte counts
            oldCounts = oldValue, countBytes = kTypeBytes[type];
        }
    }
    for (size_t i = 0; i < chunks; ++i) {
        const size_t from = get(oldOffsets + i * 4, 4), length = get(oldCounts + i * countBytes, countBytes);
        put(out, newOffsets + i * 4, uint32_t(out.size()));
        out.insert(out.end(), tiff.begin() + long(from), tiff.begin() + long(from + length));
    }
    return out;
}

}  // namespace fixture
