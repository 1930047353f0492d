// Pictures cut off, as an interrupted copy leaves them, in every codec: what the data holds is
// drawn and the rest is a neutral grey; a file that holds no row of pixels is no picture.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/worker/imaging/support/fixture_bmp.h"
#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_gif.h"
#include "tests/worker/imaging/support/fixture_picture.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/fixture_tiff.h"
#include "tests/worker/imaging/support/fixture_webp.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/Codec.h"

namespace {

using fixture::Rgba;

struct Cut {
    std::string name;
    imaging::DecoderOpener opener;
    std::vector<uint8_t> whole;
    std::vector<double> kept;  // the shares of the file left, each cut tried on its own
};

struct Grain {
    bool progressive = false;
    int restartRows = 0;
    int size = 64;
    int flatRows = 0;  // the top rows one flat colour, which costs the data little
};

// A photograph-like JPEG: grain, so that its entropy-coded data outweighs its tables, and a
// cut lands amid a code as in a real photograph.
std::vector<uint8_t> GrainyJpeg(const Grain& grain) {
    jpeg_fixture::JpegSpec spec;
    spec.width = spec.height = grain.size;
    spec.progressive = grain.progressive;
    spec.restartRows = grain.restartRows;
    spec.pixel = [&](int x, int y) {
        if (y < grain.flatRows) return jpeg_fixture::Sample{90, 140, 200, 0};
        const unsigned noise = (unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u);
        return jpeg_fixture::Sample{uint8_t(x * 3 + (noise & 31)), uint8_t(y * 3 + ((noise >> 5) & 31)),
                                    uint8_t((noise >> 10) & 255), 0};
    };
    return jpeg_fixture::MakeJpeg(spec);
}

// LZW strips of seven rows or 16 x 16 tiles, the directory first.
std::vector<uint8_t> NoisyTiff(bool tiled) {
    jpeg_fixture::TempFolder folder;
    fixture::TiffLayout layout;
    layout.tiled = tiled;
    layout.compression = COMPRESSION_LZW;
    fixture::WriteTiff(folder / "noise.tif", fixture::NoisePicture(64, 64), layout);
    return fixture::DirectoryFirst(jpeg_fixture::ReadFile(folder / "noise.tif"));
}

// A grainy JPEG of 384 x 384, four groups of JPEG XL's, through cjxl with the options.
std::vector<uint8_t> GrainyJxl(const std::string& options) {
    jpeg_fixture::TempFolder folder;
    const std::string jpeg = folder / "grain.jpg", jxl = folder / "grain.jxl";
    jpeg_fixture::WriteFile(jpeg, GrainyJpeg({.size = 384}));
    EXPECT_TRUE(
        fixture::RunTool("cjxl " + fixture::Quoted(jpeg) + " " + fixture::Quoted(jxl) + " " + options));
    return jpeg_fixture::ReadFile(jxl);
}

std::vector<Cut> Cuts() {
    const fixture::Picture picture = fixture::ColourPicture(8);
    const fixture::Picture noise = fixture::NoisePicture(96, 64);
    // Cuts at bytes that fall amid the entropy-coded data, not at the end of a row of blocks.
    const std::vector<double> anywhere = {0.37, 0.5, 0.6, 0.71, 0.83};
    return {
        {"jpeg", imaging::OpenJpeg, GrainyJpeg({}), anywhere},
        // A cut leaves the next restart marker missing, which libjpeg reports as a resync.
        {"jpeg with restart markers", imaging::OpenJpeg, GrainyJpeg({.restartRows = 1}), anywhere},
        // Less data than the whole scan could ever take, but whole rows of it at the top.
        {"jpeg cut before its smallest scan",
         imaging::OpenJpeg,
         GrainyJpeg({.size = 256, .flatRows = 96}),
         {0.15}},
        {"png", imaging::OpenPng, fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, picture), {0.8}},
        {"gif", imaging::OpenGif, fixture::MakeGif(picture, 35, 39, {}), {0.8}},
        {"webp_lossless", imaging::OpenWebp, fixture::MakeWebp(picture, true, false), {0.8}},
        {"webp_lossy", imaging::OpenWebp, fixture::MakeWebp(fixture::BlockPicture(), false, false), {0.8}},
        // Top-down, so that its first rows come first as in the others (bmp_crafted_test has both).
        {"bmp", imaging::OpenBmp, fixture::MakeBmp({40, 24, 0, true}, picture), {0.8}},
        {"png of noise", imaging::OpenPng, fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, noise), anywhere},
        {"gif of noise", imaging::OpenGif, fixture::MakeGif(noise, noise.width, noise.height, {}), anywhere},
        {"webp_lossless of noise", imaging::OpenWebp, fixture::MakeWebp(noise, true, false), anywhere},
        // libwebp waits for an eighth of a lossless picture's data before it decodes any.
        {"webp_lossless cut before an eighth",
         imaging::OpenWebp,
         fixture::MakeWebp(fixture::NoisePicture(256, 256), true, false),
         {0.1}},
        {"webp_lossy of noise", imaging::OpenWebp, fixture::MakeWebp(noise, false, false), anywhere},
        {"bmp of noise", imaging::OpenBmp, fixture::MakeBmp({40, 24, 0, true}, noise), anywhere},
        {"tiff strips", imaging::OpenTiff, NoisyTiff(false), anywhere},
        // Cut short of its last row of tiles, whose first tiles would show.
        {"tiff tiles", imaging::OpenTiff, NoisyTiff(true), {0.37, 0.5, 0.6, 0.71}},
    };
}

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t size) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size));
}

bool RowIs(const imaging::Raster& raster, int y, const std::function<bool(int x, Rgba)>& wanted) {
    for (int x = 0; x < raster.width; ++x)
        if (!wanted(x, fixture::PixelAt(raster, x, y))) return false;
    return true;
}

bool IsGrey(int, Rgba p) { return p == Rgba{128, 128, 128}; }

TEST(DamagedPicture, ACutFileShowsWhatItHoldsAndGreyBelow) {
    for (const Cut& cut : Cuts()) {
        const fixture::Decoded whole = fixture::Decode(cut.opener, cut.whole);
        ASSERT_EQ(whole.decode, imaging::Ok) << cut.name;
        for (double kept : cut.kept) {
            const size_t size = size_t(cut.whole.size() * kept);
            SCOPED_TRACE(cut.name + " cut at " + std::to_string(size) + " of " +
                         std::to_string(cut.whole.size()) + " bytes");
            const fixture::Decoded d = fixture::Decode(cut.opener, Prefix(cut.whole, size));
            ASSERT_EQ(d.decode, imaging::Ok);
            ASSERT_EQ(d.raster.width, whole.raster.width);
            ASSERT_EQ(d.raster.height, whole.raster.height);
            const int last = d.raster.height - 1;
            EXPECT_TRUE(
                RowIs(d.raster, 0, [&](int x, Rgba p) { return p == fixture::PixelAt(whole.raster, x, 0); }));
            EXPECT_TRUE(RowIs(d.raster, last, IsGrey));
        }
    }
}

TEST(DamagedPicture, TheShortestFileThatOpensHoldsNoPicture) {
    for (const Cut& cut : Cuts()) {
        SCOPED_TRACE(cut.name);
        size_t size = 1;
        while (size < cut.whole.size() &&
               fixture::Decode(cut.opener, Prefix(cut.whole, size)).open != imaging::Ok)
            ++size;
        ASSERT_LT(size, cut.whole.size());
        const fixture::Decoded d = fixture::Decode(cut.opener, Prefix(cut.whole, size));
        EXPECT_NE(d.decode, imaging::Ok) << size << " of " << cut.whole.size() << " bytes";
        EXPECT_TRUE(d.raster.pixels.empty());
    }
}

// Cut at any byte, a file whose pieces decode whole or not at all (strips, tiles, groups)
// shows each piece as it is or grey, and more of it the more bytes are left.
TEST(DamagedPicture, CutAnywhereEachPieceIsWholeOrGrey) {
    const std::vector<Cut> cuts = {
        {"tiff strips", imaging::OpenTiff, NoisyTiff(false), {}},
        {"tiff tiles", imaging::OpenTiff, NoisyTiff(true), {}},
    };
    for (const Cut& cut : cuts) {
        const fixture::Decoded whole = fixture::Decode(cut.opener, cut.whole);
        ASSERT_EQ(whole.decode, imaging::Ok) << cut.name;
        size_t shown = 0;
        for (int eighth = 1; eighth < 8; ++eighth) {
            const size_t size = cut.whole.size() * eighth / 8 + 13 * eighth;
            SCOPED_TRACE(cut.name + " cut at " + std::to_string(size) + " of " +
                         std::to_string(cut.whole.size()));
            const fixture::Decoded d = fixture::Decode(cut.opener, Prefix(cut.whole, size));
            if (d.decode != imaging::Ok) {
                EXPECT_EQ(shown, 0u) << "less left, yet more shown";
                continue;
            }
            size_t own = 0;
            for (int y = 0; y < d.raster.height; ++y) {
                for (int x = 0; x < d.raster.width; ++x) {
                    const Rgba p = fixture::PixelAt(d.raster, x, y);
                    if (p == fixture::PixelAt(whole.raster, x, y)) {
                        ++own;
                    } else {
                        ASSERT_EQ(p, (Rgba{128, 128, 128})) << x << ", " << y;
                    }
                }
            }
            EXPECT_GE(own, shown);
            EXPECT_LT(own, size_t(d.raster.width) * d.raster.height);
            shown = own;
        }
        EXPECT_GT(shown, 0u) << cut.name;
    }
}

// A progressive or interlaced file cut in a late pass is whole at a lower resolution: no grey.
// Cut in its first pass, it shows the rows that pass reached and grey below.
TEST(DamagedPicture, ALaterPassCutOffLeavesTheEarlierOnesWhole) {
    struct PassCut {
        std::string name;
        imaging::DecoderOpener opener;
        std::vector<uint8_t> whole;
        size_t kept;  // bytes
        bool inFirstPass;
    };
    const auto progressive = GrainyJpeg({.progressive = true});
    const auto restarts = GrainyJpeg({.progressive = true, .restartRows = 1});
    const auto interlaced = fixture::MakePng({PNG_COLOR_TYPE_RGB, 8, true}, fixture::ColourPicture(8));
    const auto interlacedGif = fixture::MakeGif(fixture::ColourPicture(8, 256, 256), 256, 256, {0, 0, true});
    // Half-way through the first scan's data, which ends where the second scan's header starts.
    const auto large = GrainyJpeg({.progressive = true, .restartRows = 1, .size = 256});
    const uint8_t marker[] = {0xFF, 0xDA};
    const auto firstScan = std::search(large.begin(), large.end(), marker, marker + 2);
    const auto secondScan = std::search(firstScan + 2, large.end(), marker, marker + 2);
    ASSERT_NE(secondScan, large.end());
    const auto lossyJxl = GrainyJxl("--lossless_jpeg=0 -d 1"), jpegJxl = GrainyJxl("--lossless_jpeg=1");
    const std::vector<PassCut> cuts = {
        {"progressive jpeg", imaging::OpenJpeg, progressive, progressive.size() / 2, false},
        {"jxl lossy", imaging::OpenJxl, lossyJxl, lossyJxl.size() * 7 / 10, false},
        {"jxl of a jpeg", imaging::OpenJxl, jpegJxl, jpegJxl.size() * 7 / 10, false},
        {"progressive jpeg with restart markers", imaging::OpenJpeg, restarts, restarts.size() / 2, false},
        {"progressive jpeg in its first scan", imaging::OpenJpeg, large,
         size_t((firstScan - large.begin()) + (secondScan - large.begin())) / 2, true},
        {"interlaced png", imaging::OpenPng, interlaced, interlaced.size() * 9 / 10, false},
        // Its passes are rows 8 apart, then 4, 2 and 1: cut in the last, or in the first.
        {"interlaced gif", imaging::OpenGif, interlacedGif, interlacedGif.size() * 6 / 10, false},
        {"interlaced gif in its first pass", imaging::OpenGif, interlacedGif, interlacedGif.size() / 20,
         true},
    };
    for (const PassCut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const fixture::Decoded d = fixture::Decode(cut.opener, Prefix(cut.whole, cut.kept));
        ASSERT_EQ(d.decode, imaging::Ok);
        EXPECT_FALSE(RowIs(d.raster, 0, IsGrey));
        EXPECT_EQ(RowIs(d.raster, d.raster.height - 1, IsGrey), cut.inFirstPass);
        if (cut.inFirstPass) continue;
        // The same picture, less sharp: nearer to it than half as far as flat grey is.
        const imaging::Raster whole = fixture::Decode(cut.opener, cut.whole).raster;
        imaging::Raster grey;
        ASSERT_EQ(imaging::NewRaster(whole.width, whole.height, whole.channels, grey), imaging::Ok);
        imaging::PaintMissing(grey.pixels.data(), size_t(whole.width) * whole.height, whole.channels);
        EXPECT_LT(fixture::MeanDifference(d.raster, whole), fixture::MeanDifference(grey, whole) / 2);
        for (int y = 0; y < d.raster.height; ++y) EXPECT_FALSE(RowIs(d.raster, y, IsGrey)) << "row " << y;
    }
}

}  // namespace
