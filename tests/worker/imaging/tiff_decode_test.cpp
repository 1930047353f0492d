// TIFF in the layouts and compressions cameras, scanners and editors write (tiffcp making the
// compressed ones): the chart within ΔE 2, the orientation tag, alpha, an embedded profile;
// damaged files and size bombs refused.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include <string>

#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_icc.h"
#include "tests/worker/imaging/support/fixture_tiff.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"

namespace {

using fixture::Picture;
using fixture::Quoted;
using fixture::TiffColour;
using fixture::TiffLayout;

struct Case {
    std::string name;
    TiffColour colour;
    int bits;
    bool tiled;
    std::string compression;  // tiffcp's -c, or none
    double tolerance;         // mean difference from the chart
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The file as written, or recompressed by tiffcp.
std::vector<uint8_t> MakeTiff(const Picture& picture, const TiffLayout& layout,
                              const std::string& compression) {
    jpeg_fixture::TempFolder folder;
    const std::string plain = folder / "plain.tif", packed = folder / "packed.tif";
    fixture::WriteTiff(plain, picture, layout);
    if (compression.empty()) return jpeg_fixture::ReadFile(plain);
    EXPECT_TRUE(fixture::RunTool("tiffcp -c " + compression + " " + Quoted(plain) + " " + Quoted(packed)));
    return jpeg_fixture::ReadFile(packed);
}

class TiffKind : public testing::TestWithParam<Case> {};

TEST_P(TiffKind, DecodesToTheChart) {
    const Case& c = GetParam();
    const Picture chart = c.colour == TiffColour::Grey ? fixture::GreyPicture(16) : fixture::ColourChart();
    TiffLayout layout;
    layout.colour = c.colour;
    layout.bits = c.bits;
    layout.tiled = c.tiled;
    const auto d = fixture::Decode(imaging::OpenTiff, MakeTiff(chart, layout, c.compression));
    ASSERT_EQ(d.open, imaging::Ok);
    EXPECT_EQ(d.width, chart.width);
    EXPECT_EQ(d.height, chart.height);
    EXPECT_FALSE(d.hasAlpha);
    ASSERT_EQ(d.decode, imaging::Ok);
    ASSERT_EQ(d.raster.channels, 3);
    EXPECT_LE(fixture::MeanDifference(d.raster, fixture::RasterOf(chart)), c.tolerance);
    if (c.colour != TiffColour::Grey) {
        EXPECT_LT(fixture::WorstPatchDeltaE(d.raster, chart), 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TiffKind,
                         testing::Values(Case{"Rgb8", TiffColour::Rgb, 8, false, "", 0},
                                         Case{"Rgb16", TiffColour::Rgb, 16, false, "", 0},
                                         Case{"Grey8", TiffColour::Grey, 8, false, "", 0},
                                         Case{"Palette", TiffColour::Palette, 8, false, "", 0},
                                         Case{"Cmyk", TiffColour::Cmyk, 8, false, "", 0},
                                         Case{"Tiled", TiffColour::Rgb, 8, true, "", 0},
                                         Case{"Lzw", TiffColour::Rgb, 8, false, "lzw", 0},
                                         Case{"Deflate16", TiffColour::Rgb, 16, false, "zip", 0},
                                         Case{"TiledDeflate", TiffColour::Rgb, 8, true, "zip", 0},
                                         Case{"Jpeg", TiffColour::Rgb, 8, false, "jpeg:95 -r 16", 8}),
                         [](const auto& info) { return info.param.name; });

TiffLayout WithColour(TiffColour colour) {
    TiffLayout layout;
    layout.colour = colour;
    return layout;
}

TEST(TiffPixels, AlphaComesOutStraight) {
    const Picture picture = fixture::WithAlpha(fixture::ColourChart(), {255, 128, 0, 64});
    const auto d = fixture::Decode(imaging::OpenTiff, MakeTiff(picture, WithColour(TiffColour::Rgba), "lzw"));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(d.hasAlpha);
    ASSERT_EQ(d.raster.channels, 4);
    // Multiplied into the colours and divided out again, a colour under little alpha is
    // rounded, and under none it is gone.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const fixture::Rgba got = fixture::PixelAt(d.raster, x, y), want = picture.At(x, y);
            ASSERT_EQ(got.a, want.a);
            if (want.a == 0) continue;
            ASSERT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 6)
                << x << ", " << y;
        }
    }
}

TEST(TiffPixels, AnEmbeddedProfileIsConvertedToSrgb) {
    const Picture chart = fixture::ColourChart();
    const std::vector<uint8_t> wide = fixture::WideRgbProfile();
    TiffLayout layout;
    layout.icc = wide;
    const auto d =
        fixture::Decode(imaging::OpenTiff, MakeTiff(fixture::InProfile(chart, wide), layout, "zip"));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_LT(fixture::WorstPatchDeltaE(d.raster, chart), 2.0);
}

// A press's profile (Ghostscript's, from libgs-common): the inks are converted through it, as
// lcms2 converts them, not by the plain formula.
TEST(TiffPixels, CmykInksGoThroughTheirProfile) {
    const std::vector<uint8_t> press =
        jpeg_fixture::ReadFile("/usr/share/color/icc/ghostscript/default_cmyk.icc");
    ASSERT_FALSE(press.empty());
    const Picture chart = fixture::ColourChart();  // stored as the inks 255 - R, G, B and no black
    Picture expected = chart;
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(press.data(), cmsUInt32Number(press.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(cmyk, TYPE_CMYK_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(transform, nullptr);
    for (fixture::Rgba& c : expected.palette) {
        const uint8_t inks[4] = {uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b), 0};
        uint8_t rgb[3];
        cmsDoTransform(transform, inks, rgb, 1);
        c = {rgb[0], rgb[1], rgb[2]};
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(cmyk);
    for (int bits : {8, 16}) {
        TiffLayout layout = WithColour(TiffColour::Cmyk);
        layout.bits = bits;
        layout.icc = press;
        const auto d = fixture::Decode(imaging::OpenTiff, MakeTiff(chart, layout, "lzw"));
        ASSERT_EQ(d.decode, imaging::Ok) << bits;
        ASSERT_EQ(d.raster.channels, 3);
        EXPECT_LT(fixture::WorstPatchDeltaE(d.raster, expected), 1.0) << bits;
        EXPECT_GT(fixture::WorstPatchDeltaE(d.raster, chart), 10.0) << bits;  // what the formula gives
    }
}

// The rows come as stored; the tag is handed on for the library to turn them.
TEST(TiffPixels, TheOrientationTagIsReported) {
    const Picture chart = fixture::ColourChart();
    for (int orientation : {1, 3, 6, 8, 2}) {
        TiffLayout layout;
        layout.orientation = orientation;
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenTiff(fixture::Bytes(MakeTiff(chart, layout, "")), decoder), imaging::Ok);
        EXPECT_EQ(decoder->Orientation(), orientation);
        EXPECT_EQ(decoder->Width(), chart.width);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(0, 0, raster), imaging::Ok);
        EXPECT_TRUE(fixture::Matches(raster, chart)) << orientation;
    }
}

// The buffer libtiff decodes a strip into counts in the job's budget: a picture of one strip
// takes it beside the raster, and with room left for the raster alone it is refused.
TEST(TiffBudget, LibtiffsStripBufferIsHeld) {
    const Picture noise = fixture::NoisePicture(300, 200);
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenTiff(fixture::Bytes(MakeTiff(noise, {}, "lzw -r 1000")), decoder), imaging::Ok);
    const size_t raster = size_t(noise.width) * noise.height * 4,
                 strip = size_t(noise.width) * noise.height * 3;
    const size_t spare = imaging::RemainingMemory() - raster - strip / 2;
    ASSERT_TRUE(imaging::TakeMemory(spare));
    imaging::Raster out;
    EXPECT_EQ(decoder->Decode(0, 0, out), imaging::OutOfMemory);
    imaging::GiveMemory(spare);
    ASSERT_EQ(decoder->Decode(0, 0, out), imaging::Ok);
    EXPECT_TRUE(fixture::Matches(out, noise));
}

// Cut short, a file whose strips that read fill less than an eighth of the picture it claims,
// with more than 64 MiB of grey to paint below them, is no picture; with more left, it shows.
TEST(TiffBudget, ACutFileBacksTheSizeItClaimsOrIsRefused) {
    const Picture flat{4096, 4608, {{90, 140, 200, 255}}, std::vector<uint8_t>(size_t(4096) * 4608)};
    jpeg_fixture::TempFolder folder;
    TiffLayout layout;
    layout.compression = COMPRESSION_LZW;
    fixture::WriteTiff(folder / "flat.tif", flat, layout);
    const auto whole = fixture::DirectoryFirst(jpeg_fixture::ReadFile(folder / "flat.tif"));
    const auto little =
        fixture::Decode(imaging::OpenTiff, {whole.begin(), whole.begin() + long(whole.size() / 20)});
    EXPECT_EQ(little.open, imaging::Ok);
    EXPECT_EQ(little.decode, imaging::GenericError);
    const auto more =
        fixture::Decode(imaging::OpenTiff, {whole.begin(), whole.begin() + long(whole.size() / 4)});
    ASSERT_EQ(more.decode, imaging::Ok);
    EXPECT_EQ(fixture::PixelAt(more.raster, 0, 0), (fixture::Rgba{90, 140, 200}));
    EXPECT_EQ(fixture::PixelAt(more.raster, 0, flat.height - 1), (fixture::Rgba{128, 128, 128}));
}

TEST(TiffDamage, CutFilesAndSizeBombsFailCleanly) {
    const auto whole = MakeTiff(fixture::ColourChart(), {}, "lzw");
    for (size_t keep : {size_t{8}, size_t{100}, whole.size() / 2}) {
        const auto d = fixture::Decode(imaging::OpenTiff, {whole.begin(), whole.begin() + long(keep)});
        EXPECT_TRUE(d.open != imaging::Ok || d.decode != imaging::Ok) << keep << " bytes";
    }
    // A tiny file claiming 12000 x 12000 pixels is refused at open, before any allocation.
    jpeg_fixture::TempFolder folder;
    Picture tiny{1, 1, {{1, 2, 3, 255}}, {0}};
    fixture::WriteTiff(folder / "tiny.tif", tiny, {});
    TIFF* tif = TIFFOpen((folder / "tiny.tif").c_str(), "r+");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(12000));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(12000));
    TIFFRewriteDirectory(tif);
    TIFFClose(tif);
    EXPECT_EQ(fixture::Decode(imaging::OpenTiff, jpeg_fixture::ReadFile(folder / "tiny.tif")).open,
              imaging::GenericError);
    EXPECT_EQ(fixture::Decode(imaging::OpenTiff, {'I', 'I', 42}).open, imaging::UnknownImageFormat);
}

}  // namespace
