#include "tests/worker/imaging/support/fixture_dng.h"

#include <tiffio.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace fixture {
namespace {

double Linear(uint8_t value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

void WritePreview(TIFF* tif, const DngSpec& spec) {
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(spec.previewWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(spec.previewHeight));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    std::vector<uint8_t> row;
    for (int x = 0; x < spec.previewWidth; ++x)
        row.insert(row.end(), {spec.previewColour.r, spec.previewColour.g, spec.previewColour.b});
    for (int y = 0; y < spec.previewHeight; ++y) TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
}

void WriteSensor(TIFF* tif, const Picture& picture) {
    const uint32_t width = uint32_t(picture.width) * 2, height = uint32_t(picture.height) * 2;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    const uint16_t repeat[] = {2, 2};
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    const uint8_t pattern[] = {0, 1, 1, 2};  // red, green / green, blue
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    const float black[] = {0};
    TIFFSetField(tif, TIFFTAG_BLACKLEVEL, 1, black);
    const uint32_t white[] = {65535};
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, white);
    std::vector<uint16_t> row(width);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const Rgba c = picture.At(int(x / 2), int(y / 2));
            const uint8_t value = y % 2 == 0 ? (x % 2 == 0 ? c.r : c.g) : (x % 2 == 0 ? c.g : c.b);
            // The top row is a clipped highlight, as a photograph has: the data reach the
            // white level, so libraw takes that as its maximum rather than the brightest patch.
            row[x] = y < 2 ? uint16_t(65535) : uint16_t(std::lround(Linear(value) * 65535));
        }
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
}

}  // namespace

void WriteDng(const std::filesystem::path& path, const Picture& picture, const DngSpec& spec) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) throw std::runtime_error("cannot write " + path.string());
    const uint8_t version[] = {1, 4, 0, 0}, backward[] = {1, 1, 0, 0};
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, backward);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Pictavo Test Camera");
    TIFFSetField(tif, TIFFTAG_MAKE, "Pictavo");
    TIFFSetField(tif, TIFFTAG_MODEL, "Test Camera");
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(spec.orientation));
    // From CIE XYZ to linear sRGB: the camera's colours are sRGB's, under daylight.
    const float toCamera[] = {3.2404542f, -1.5371385f, -0.4985314f, -0.9692660f, 1.8760108f,
                              0.0415560f, 0.0556434f,  -0.2040259f, 1.0572252f};
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, toCamera);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));  // D65
    const float neutral[] = {1, 1, 1};
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    if (spec.previewWidth > 0) {
        const uint64_t subIfd[] = {0};
        TIFFSetField(tif, TIFFTAG_SUBIFD, 1, subIfd);
        WritePreview(tif, spec);
        TIFFWriteDirectory(tif);
    }
    WriteSensor(tif, picture);
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
}

}  // namespace fixture
