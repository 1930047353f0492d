// HEIC and AVIF made by heif-enc and avifenc from a chart the test draws: colours within
// ΔE 2 with and without a profile, the container's turns and mirrors, the thumbnail used
// for small sizes, alpha; damaged files fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_exif.h"
#include "tests/worker/imaging/support/fixture_icc.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/HeifItems.h"
#include "worker/imaging/Orientation.h"
#include "worker/imaging/Resample.h"

namespace {

using fixture::Picture;
using fixture::Quoted;

struct Encoder {
    const char* name;
    const char* ending;
    std::string command;     // the input path follows
    const char* outputFlag;  // before the output path
};
void PrintTo(const Encoder& e, std::ostream* os) { *os << e.name; }

const Encoder kHeic{"Heic", ".heic", "heif-enc -q 92", "-o"};
const Encoder kAvif{"Avif", ".avif", "avifenc -s 8 --min 0 --max 8", ""};

class Encoded {
public:
    // The picture written as PNG (with the profile, if any), then encoded.
    std::vector<uint8_t> Make(const Encoder& encoder, const Picture& picture, const std::string& options = "",
                              const std::vector<uint8_t>& icc = {}) {
        const std::string png = folder / "in.png", out = folder / (std::string("out") + encoder.ending);
        const bool alpha = fixture::RasterOf(picture).channels == 4;
        jpeg_fixture::WriteFile(png, fixture::MakePng({alpha ? 6 : 2, 8}, picture, {icc}));
        std::filesystem::remove(out);
        const std::string command = encoder.command + " " + options + " " + Quoted(png) + " " +
            encoder.outputFlag + " " + Quoted(out);
        EXPECT_TRUE(fixture::RunTool(command)) << command;
        return std::filesystem::exists(out) ? jpeg_fixture::ReadFile(out) : std::vector<uint8_t>{};
    }

private:
    jpeg_fixture::TempFolder folder;
};

class HeifColour : public testing::TestWithParam<Encoder> {};

TEST_P(HeifColour, TheChartComesBackWithinDeltaE2) {
    const Picture chart = fixture::ColourChart();
    const std::vector<uint8_t> wide = fixture::WideRgbProfile();
    const Picture inWide = fixture::InProfile(chart, wide);
    std::vector<fixture::StoredChart> cases = {{"sRGB", chart, "", {}}, {"an ICC profile", inWide, "", wide}};
    // Debian 12's heif-enc writes no colour box for its primaries options: only avifenc makes this one.
    if (GetParam().ending == std::string(".avif"))
        cases.push_back({"primaries and curve", inWide, "--cicp 12/13/6", {}});
    for (const fixture::StoredChart& c : cases) {
        Encoded encoded;
        const auto d =
            fixture::Decode(imaging::OpenHeif, encoded.Make(GetParam(), c.stored, c.options, c.icc));
        ASSERT_EQ(d.open, imaging::Ok) << c.what;
        EXPECT_FALSE(d.hasAlpha);
        ASSERT_EQ(d.decode, imaging::Ok) << c.what;
        EXPECT_LT(fixture::WorstPatchDeltaE(d.raster, chart), 2.0) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, HeifColour, testing::Values(kHeic, kAvif),
                         [](const auto& info) { return std::string(info.param.name); });

// avifenc's irot turns anticlockwise by quarters, imir 1 mirrors left to right: each given
// with the EXIF orientation that shows the same.
TEST(HeifOrientation, TheContainersTurnsAndMirrorsAreApplied) {
    const Picture chart = fixture::ColourChart();
    const imaging::Raster drawn = fixture::RasterOf(chart);
    struct Case {
        const char* options;
        int orientation;
    };
    for (const Case& c :
         {Case{"", 1}, Case{"--irot 1", 8}, Case{"--irot 2", 3}, Case{"--irot 3", 6}, Case{"--imir 1", 2}}) {
        Encoded encoded;
        const auto d = fixture::Decode(imaging::OpenHeif, encoded.Make(kAvif, chart, c.options));
        ASSERT_EQ(d.decode, imaging::Ok) << c.options;
        const imaging::Raster want = imaging::ApplyOrientation(drawn, c.orientation);
        EXPECT_EQ(d.width, want.width) << c.options;
        EXPECT_LT(fixture::MeanDifference(d.raster, want), 4.0) << c.options;
    }
}

// Phones write an EXIF orientation beside the container's turn it repeats: it is not applied again.
TEST(HeifOrientation, AnExifOrientationIsNotApplied) {
    jpeg_fixture::TempFolder folder;
    const std::string jpeg = folder / "in.jpg", heic = folder / "out.heic";
    jpeg_fixture::WriteFile(
        jpeg, jpeg_fixture::MakeJpeg({.width = 48, .height = 32, .orientation = 6, .icc = {}, .pixel = {}}));
    ASSERT_TRUE(fixture::RunTool("heif-enc -q 90 " + Quoted(jpeg) + " -o " + Quoted(heic)));
    const auto d = fixture::Decode(imaging::OpenHeif, jpeg_fixture::ReadFile(heic));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(d.width, 48);
    EXPECT_EQ(d.height, 32);
}

// Each pixel of the picture as a square of `by` by `by`.
Picture Magnified(const Picture& picture, int by) {
    Picture large{picture.width * by, picture.height * by, picture.palette, {}};
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x) large.index.push_back(picture.IndexAt(x / by, y / by));
    return large;
}

// The raster drawn at width by height, as the worker draws its copies.
imaging::Raster Drawn(const imaging::Raster& raster, int width, int height) {
    imaging::Raster out;
    EXPECT_EQ(imaging::NewRaster(width, height, 3, out), imaging::Ok);
    imaging::DrawScaled(raster, out, 0, 0, width, height);
    return out;
}

// Wanted small, a picture's planes are averaged down to twice the size wanted before they become
// RGB (a grid's tiles once they are pasted together); whole or shrunk, the matrix and range the
// file names are the ones applied.
TEST(HeifScale, ShrunkOrWholeTheChartKeepsItsColoursInEveryMatrixAndRange) {
    const Picture chart = fixture::ColourChart();
    const Picture large = Magnified(chart, 8);
    struct Case {
        const char* what;
        const Encoder& encoder;
        const char* options;
    };
    for (const Case& c :
         {Case{"HEIC", kHeic, ""}, Case{"4:2:0, BT.601", kAvif, "-y 420"},
          Case{"4:4:4, BT.709, limited range", kAvif, "-y 444 --cicp 1/13/1 -r l"},
          Case{"4:2:2, BT.2020, 10 bits", kAvif, "-y 422 -d 10 --cicp 1/13/9"},
          Case{"identity", kAvif, "-y 444 --cicp 1/13/0"}, Case{"a grid of tiles", kAvif, "-g 2x2"}}) {
        Encoded encoded;
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenHeif(fixture::Bytes(encoded.Make(c.encoder, large, c.options)), decoder),
                  imaging::Ok)
            << c.what;
        imaging::Raster shrunk, whole;
        ASSERT_EQ(decoder->Decode(chart.width, chart.height, shrunk), imaging::Ok) << c.what;
        EXPECT_EQ(shrunk.width, 2 * chart.width) << c.what;
        EXPECT_EQ(shrunk.height, 2 * chart.height) << c.what;
        EXPECT_LT(fixture::WorstPatchDeltaE(Drawn(shrunk, chart.width, chart.height), chart), 2.0) << c.what;
        ASSERT_EQ(decoder->Decode(0, 0, whole), imaging::Ok) << c.what;
        EXPECT_EQ(whole.width, large.width) << c.what;
        EXPECT_LT(fixture::WorstPatchDeltaE(Drawn(whole, chart.width, chart.height), chart), 2.0) << c.what;
    }
}

// The planes are shrunk before the container's turn or mirror, which still applies to them.
TEST(HeifScale, AShrunkPictureIsTurnedAndMirrored) {
    const Picture chart = fixture::ColourChart();
    for (const auto& [options, orientation] : {std::pair{"--irot 1", 8}, std::pair{"--imir 1", 2}}) {
        Encoded encoded;
        const imaging::Raster want = imaging::ApplyOrientation(fixture::RasterOf(chart), orientation);
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(
            imaging::OpenHeif(fixture::Bytes(encoded.Make(kAvif, Magnified(chart, 8), options)), decoder),
            imaging::Ok);
        imaging::Raster shrunk;
        ASSERT_EQ(decoder->Decode(want.width, want.height, shrunk), imaging::Ok) << options;
        EXPECT_EQ(shrunk.width, 2 * want.width) << options;
        EXPECT_LT(fixture::MeanDifference(Drawn(shrunk, want.width, want.height), want), 4.0) << options;
    }
}

TEST(HeifScale, TheThumbnailServesSizesItCovers) {
    Encoded encoded;
    const Picture chart = fixture::ColourChart();
    const auto bytes = encoded.Make(kHeic, chart, "-t 34");
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenHeif(fixture::Bytes(bytes), decoder), imaging::Ok);
    EXPECT_EQ(decoder->Width(), chart.width);
    // The 34 x 26 thumbnail, or the picture averaged down to no less than twice the size wanted.
    struct Case {
        int minWidth, minHeight, width, height;
    };
    for (const Case& c :
         {Case{10, 10, 34, 26}, Case{34, 26, 34, 26}, Case{35, 10, 66, 26}, Case{10, 27, 22, 52}}) {
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(c.minWidth, c.minHeight, raster), imaging::Ok);
        EXPECT_EQ(raster.width, c.width) << c.minWidth << " x " << c.minHeight;
        EXPECT_EQ(raster.height, c.height) << c.minWidth << " x " << c.minHeight;
    }
}

TEST(HeifAlpha, AlphaIsKeptStraight) {
    Encoded encoded;
    const Picture picture = fixture::WithAlpha(fixture::ColourChart(), {255, 128, 0, 64});
    const auto d =
        fixture::Decode(imaging::OpenHeif, encoded.Make(kAvif, picture, "--minalpha 0 --maxalpha 0"));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(d.hasAlpha);
    ASSERT_EQ(d.raster.channels, 4);
    EXPECT_EQ(fixture::PixelAt(d.raster, 5, 6).a, 255);
    EXPECT_EQ(fixture::PixelAt(d.raster, 16, 6).a, 128);
    EXPECT_EQ(fixture::PixelAt(d.raster, 27, 6).a, 0);
}

// A grid cut short amid its pictures' data shows the tiles whose data is whole and grey for the
// rest; cut within its first tile, nothing of it decodes.
TEST(HeifDamage, ACutGridShowsItsWholeTilesAndGreyForTheRest) {
    Encoded encoded;
    const auto whole = encoded.Make(kAvif, Magnified(fixture::ColourChart(), 4), "-g 3x2");  // 88 x 104 tiles
    const auto full = fixture::Decode(imaging::OpenHeif, whole);
    ASSERT_EQ(full.decode, imaging::Ok);
    const char tag[] = "mdat";
    const size_t data = size_t(std::search(whole.begin(), whole.end(), tag, tag + 4) - whole.begin()) + 4;
    ASSERT_LT(data, whole.size());

    const auto cut =
        fixture::Decode(imaging::OpenHeif, {whole.begin(), whole.end() - long(whole.size() - data) / 3});
    ASSERT_EQ(cut.open, imaging::Ok);
    ASSERT_EQ(cut.decode, imaging::Ok);
    ASSERT_EQ(cut.width, full.width);
    for (int y = 0; y < 104; ++y)
        for (int x = 0; x < 88; ++x)
            ASSERT_EQ(fixture::PixelAt(cut.raster, x, y), fixture::PixelAt(full.raster, x, y));
    for (const auto& [x, y] : {std::pair{200, 150}, std::pair{263, 207}})
        EXPECT_EQ(fixture::PixelAt(cut.raster, x, y), (fixture::Rgba{128, 128, 128, 255})) << x << ", " << y;

    const auto first = fixture::Decode(imaging::OpenHeif, {whole.begin(), whole.begin() + long(data) + 40});
    EXPECT_TRUE(first.open != imaging::Ok || first.decode != imaging::Ok);
}

// libheif makes a grid's picture at the size its descriptor names before any tile decodes: a
// descriptor naming more than its item is refused before that.
TEST(HeifDamage, AGridNamingMoreThanItsItemIsRefused) {
    Encoded encoded;
    auto bytes = encoded.Make(kAvif, Magnified(fixture::ColourChart(), 4), "-g 2x2");
    const auto whole = fixture::Decode(imaging::OpenHeif, bytes);
    ASSERT_EQ(whole.decode, imaging::Ok);
    std::vector<imaging::DerivedPicture> pictures;
    ASSERT_TRUE(imaging::ReadDerivedPictures(bytes.data(), bytes.size(), pictures));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].width, uint32_t(whole.width));
    EXPECT_EQ(pictures[0].height, uint32_t(whole.height));
    EXPECT_EQ(pictures[0].itemWidth, uint32_t(whole.width));
    EXPECT_EQ(pictures[0].itemHeight, uint32_t(whole.height));

    // Version, flags (16-bit sizes), rows and columns less one, then the output size.
    const uint8_t descriptor[] = {0,
                                  0,
                                  1,
                                  1,
                                  uint8_t(whole.width >> 8),
                                  uint8_t(whole.width),
                                  uint8_t(whole.height >> 8),
                                  uint8_t(whole.height)};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(descriptor), std::end(descriptor));
    ASSERT_NE(at, bytes.end());
    at[7] = uint8_t(whole.height + 1);
    ASSERT_TRUE(imaging::ReadDerivedPictures(bytes.data(), bytes.size(), pictures));
    EXPECT_EQ(pictures.at(0).height, uint32_t(whole.height + 1));
    EXPECT_EQ(fixture::Decode(imaging::OpenHeif, bytes).decode, imaging::GenericError);
}

TEST(HeifDamage, CutAndForeignFilesFailCleanly) {
    Encoded encoded;
    const auto whole = encoded.Make(kHeic, fixture::ColourChart());
    ASSERT_FALSE(whole.empty());
    for (size_t keep : {size_t{12}, size_t{40}, whole.size() / 2, whole.size() - 10}) {
        const auto d = fixture::Decode(imaging::OpenHeif, {whole.begin(), whole.begin() + long(keep)});
        EXPECT_TRUE(d.open != imaging::Ok || d.decode != imaging::Ok) << keep << " bytes";
    }
    std::vector<uint8_t> garbage(200, 0x5a);
    std::copy_n("\0\0\0\x18"
                "ftypheic",
                12, garbage.begin());
    EXPECT_NE(fixture::Decode(imaging::OpenHeif, garbage).open, imaging::Ok);
    EXPECT_EQ(fixture::Decode(imaging::OpenHeif, fixture::MakePng({2, 8}, fixture::ColourChart())).open,
              imaging::UnknownImageFormat);
}

}  // namespace

namespace {

// The codec module's rasters are held against the worker's one budget, and given back to it.
TEST(HeifBudget, PixelsAreCountedInTheJobsBudget) {
    Encoded encoded;
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenHeif(fixture::Bytes(encoded.Make(kHeic, fixture::ColourChart())), decoder),
              imaging::Ok);
    const size_t before = imaging::RemainingMemory();
    {
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(0, 0, raster), imaging::Ok);
        EXPECT_LE(imaging::RemainingMemory(), before - raster.pixels.size());
    }
    EXPECT_EQ(imaging::RemainingMemory(), before);
}

// The decoders' frames come from the same budget: a picture wanted small, whose raster would fit,
// is refused when its full-size frame does not fit what is left, and converts when it does.
TEST(HeifBudget, TheDecodersFramesAreHeld) {
    struct Case {
        const Encoder& encoder;
        size_t roomPerPixel;  // what is left of the budget, in bytes a pixel of the picture
        imaging::Status status;
    };
    const Picture large = Magnified(fixture::ColourChart(), 8);
    for (const Case c : {Case{kHeic, 1, imaging::OutOfMemory}, Case{kHeic, 6, imaging::Ok},
                         Case{kAvif, 1, imaging::OutOfMemory}, Case{kAvif, 6, imaging::Ok}}) {
        Encoded encoded;
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenHeif(fixture::Bytes(encoded.Make(c.encoder, large)), decoder), imaging::Ok);
        const size_t room = size_t(decoder->Width()) * size_t(decoder->Height()) * c.roomPerPixel;
        const size_t spare = imaging::RemainingMemory() - room;
        ASSERT_TRUE(imaging::TakeMemory(spare));
        {
            imaging::Raster raster;
            EXPECT_EQ(decoder->Decode(decoder->Width() / 8, decoder->Height() / 8, raster), c.status)
                << c.encoder.name << ", " << c.roomPerPixel << " bytes a pixel";
        }
        EXPECT_EQ(imaging::RemainingMemory(), room) << c.encoder.name;
        imaging::GiveMemory(spare);
    }
}

}  // namespace
