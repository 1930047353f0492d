// JPEG XL made by cjxl from a chart the test draws: lossless and lossy, with a wide profile,
// grey, alpha, the orientation it takes from a JPEG's EXIF; a recompressed JPEG is turned
// back into that JPEG and decoded at a reduced scale; damaged files fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_icc.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"

namespace {

using fixture::Picture;
using fixture::Quoted;

// The picture as PNG (grey when `grey`, with the profile if any), through cjxl with the options.
std::vector<uint8_t> MakeJxl(const Picture& picture, const std::string& options,
                             const std::vector<uint8_t>& icc = {}, bool grey = false) {
    jpeg_fixture::TempFolder folder;
    const std::string png = folder / "in.png", jxl = folder / "out.jxl";
    const int type = grey ? 0 : fixture::RasterOf(picture).channels == 4 ? 6 : 2;
    jpeg_fixture::WriteFile(png, fixture::MakePng({type, 8}, picture, {icc}));
    EXPECT_TRUE(fixture::RunTool("cjxl " + Quoted(png) + " " + Quoted(jxl) + " " + options));
    return jpeg_fixture::ReadFile(jxl);
}

TEST(JxlColour, TheChartComesBackWithinDeltaE2) {
    const Picture chart = fixture::ColourChart();
    const std::vector<uint8_t> wide = fixture::WideRgbProfile();
    const Picture inWide = fixture::InProfile(chart, wide);
    for (const fixture::StoredChart& c : {fixture::StoredChart{"lossless", chart, "-d 0", {}},
                                          {"lossy", chart, "-d 0.5", {}},
                                          {"lossless in a wide profile", inWide, "-d 0", wide},
                                          {"lossy in a wide profile", inWide, "-d 0.5", wide}}) {
        const auto d = fixture::Decode(imaging::OpenJxl, MakeJxl(c.stored, c.options, c.icc));
        ASSERT_EQ(d.open, imaging::Ok) << c.what;
        EXPECT_FALSE(d.hasAlpha);
        ASSERT_EQ(d.decode, imaging::Ok) << c.what;
        EXPECT_LT(fixture::WorstPatchDeltaE(d.raster, chart), 2.0) << c.what;
    }
}

TEST(JxlPixels, GreyAndAlpha) {
    const Picture grey = fixture::GreyPicture(16);
    const auto g = fixture::Decode(imaging::OpenJxl, MakeJxl(grey, "-d 0", {}, true));
    ASSERT_EQ(g.decode, imaging::Ok);
    EXPECT_TRUE(fixture::Matches(g.raster, grey));

    const Picture alpha = fixture::WithAlpha(fixture::ColourChart(), {255, 128, 0, 64});
    const auto a = fixture::Decode(imaging::OpenJxl, MakeJxl(alpha, "-d 0"));
    ASSERT_EQ(a.decode, imaging::Ok);
    EXPECT_TRUE(a.hasAlpha);
    EXPECT_TRUE(fixture::Matches(a.raster, alpha));
}

// A JPEG taken by a phone held upright: cjxl keeps its EXIF orientation in the header,
// whether it keeps the JPEG itself or only its pixels.
TEST(JxlOrientation, TheHeadersOrientationIsReportedAndTheRowsComeAsStored) {
    jpeg_fixture::TempFolder folder;
    const std::string jpeg = folder / "in.jpg";
    jpeg_fixture::WriteFile(
        jpeg, jpeg_fixture::MakeJpeg({.width = 48, .height = 32, .orientation = 6, .icc = {}, .pixel = {}}));
    const jpeg_fixture::Readback stored = jpeg_fixture::ReadJpeg(jpeg_fixture::ReadFile(jpeg));
    for (const char* options : {"--lossless_jpeg=1", "--lossless_jpeg=0 -d 0"}) {
        const std::string jxl = folder / "out.jxl";
        ASSERT_TRUE(fixture::RunTool("cjxl " + Quoted(jpeg) + " " + Quoted(jxl) + " " + options));
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenJxl(fixture::Bytes(jpeg_fixture::ReadFile(jxl)), decoder), imaging::Ok);
        EXPECT_EQ(decoder->Orientation(), 6) << options;
        EXPECT_EQ(decoder->Width(), 48);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(48, 32, raster), imaging::Ok);
        ASSERT_EQ(raster.width, 48) << options;
        // The red quadrant of the stored rows is still top left.
        EXPECT_EQ(fixture::PixelAt(raster, 2, 2).r, stored.At(2, 2)[0]) << options;
    }
}

TEST(JxlScale, ARecompressedJpegIsDecodedAtAReducedScale) {
    jpeg_fixture::TempFolder folder;
    const std::string jpeg = folder / "in.jpg", jxl = folder / "out.jxl";
    jpeg_fixture::WriteFile(jpeg,
                            jpeg_fixture::MakeJpeg({.width = 320, .height = 240, .icc = {}, .pixel = {}}));
    ASSERT_TRUE(fixture::RunTool("cjxl " + Quoted(jpeg) + " " + Quoted(jxl)));
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenJxl(fixture::Bytes(jpeg_fixture::ReadFile(jxl)), decoder), imaging::Ok);
    imaging::Raster small, whole;
    ASSERT_EQ(decoder->Decode(40, 30, small), imaging::Ok);
    EXPECT_EQ(small.width, 80);  // 1/4, twice the wanted size
    ASSERT_EQ(decoder->Decode(320, 240, whole), imaging::Ok);
    EXPECT_EQ(whole.width, 320);
    const jpeg_fixture::Readback direct = jpeg_fixture::ReadJpeg(jpeg_fixture::ReadFile(jpeg));
    EXPECT_TRUE(std::equal(whole.pixels.begin(), whole.pixels.end(), direct.rgb.begin(), direct.rgb.end()));
}

// libjxl's own buffers count in the job's budget: with room left for the raster but not for
// them, the picture is refused before libjxl takes them.
TEST(JxlBudget, LibjxlsWorkingMemoryIsHeld) {
    const int width = 600, height = 500;
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(
        imaging::OpenJxl(fixture::Bytes(MakeJxl(fixture::NoisePicture(width, height), "-d 0")), decoder),
        imaging::Ok);
    const size_t spare = imaging::RemainingMemory() - size_t(width) * height * 3 * 2;
    ASSERT_TRUE(imaging::TakeMemory(spare));
    imaging::Raster raster;
    EXPECT_EQ(decoder->Decode(width, height, raster), imaging::OutOfMemory);
    imaging::GiveMemory(spare);
    EXPECT_EQ(decoder->Decode(width, height, raster), imaging::Ok);
}

// A lossy file cut short shows its whole picture as far as its passes reached (the damaged
// picture tests); a lossless one, or one cut before its first pass is whole, is no picture.
TEST(JxlDamage, CutAndForeignFilesFailCleanly) {
    for (const char* options : {"-d 1", "-d 0"}) {
        const auto whole = MakeJxl(fixture::NoisePicture(300, 280), options);
        ASSERT_FALSE(whole.empty());
        const bool lossless = std::string(options) == "-d 0";
        for (size_t keep : {size_t{2}, size_t{12}, whole.size() / 50, whole.size() / 2, whole.size() - 3}) {
            const auto d = fixture::Decode(imaging::OpenJxl, {whole.begin(), whole.begin() + long(keep)});
            if (!lossless && keep >= whole.size() / 2) {
                EXPECT_EQ(d.decode, imaging::Ok) << options << ", " << keep << " bytes";
            } else {
                EXPECT_TRUE(d.open != imaging::Ok || d.decode != imaging::Ok)
                    << options << ", " << keep << " bytes";
                EXPECT_TRUE(d.raster.pixels.empty());
            }
        }
    }
    EXPECT_EQ(fixture::Decode(imaging::OpenJxl, fixture::MakePng({2, 8}, fixture::ColourChart())).open,
              imaging::UnknownImageFormat);
}

}  // namespace
