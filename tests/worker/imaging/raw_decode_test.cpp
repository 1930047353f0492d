// Camera raw files, as DNG written by the test: the sensor's data developed at half size
// within ΔE 2 of the chart it recorded, the camera's preview used when it covers the wanted
// size, the orientation reported, TIFF-structured raw files told from plain TIFF.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <stdexcept>
#include <string>

#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_dng.h"
#include "tests/worker/imaging/support/fixture_tiff.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"

namespace {

using fixture::DngSpec;
using fixture::Picture;

std::vector<uint8_t> MakeDng(const Picture& picture, const DngSpec& spec) {
    jpeg_fixture::TempFolder folder;
    fixture::WriteDng(folder / "camera.dng", picture, spec);
    return jpeg_fixture::ReadFile(folder / "camera.dng");
}

TEST(RawDevelop, HalfSizeGivesTheChartWithinDeltaE2) {
    const Picture chart = fixture::ColourChart();
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenPicture(fixture::Bytes(MakeDng(chart, {})), decoder), imaging::Ok);
    EXPECT_EQ(decoder->Width(), chart.width * 2);
    EXPECT_EQ(decoder->Height(), chart.height * 2);
    EXPECT_FALSE(decoder->HasAlpha());
    imaging::Raster raster;
    ASSERT_EQ(decoder->Decode(chart.width, chart.height, raster), imaging::Ok);
    ASSERT_EQ(raster.width, chart.width);
    EXPECT_LT(fixture::WorstPatchDeltaE(raster, chart), 2.0);
    // Wanted larger than half, it is developed whole.
    ASSERT_EQ(decoder->Decode(chart.width + 1, 1, raster), imaging::Ok);
    EXPECT_EQ(raster.width, chart.width * 2);
}

TEST(RawDevelop, TheCamerasPreviewServesSizesItCovers) {
    const Picture chart = fixture::ColourChart();
    DngSpec spec;
    spec.previewWidth = chart.width;
    spec.previewHeight = chart.height;
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenPicture(fixture::Bytes(MakeDng(chart, spec)), decoder), imaging::Ok);
    imaging::Raster raster;
    ASSERT_EQ(decoder->Decode(30, 20, raster), imaging::Ok);
    ASSERT_EQ(raster.width, chart.width);
    EXPECT_EQ(fixture::PixelAt(raster, 5, 5), spec.previewColour);
    // Past the preview's size, the sensor's data, developed whole since half is too small.
    ASSERT_EQ(decoder->Decode(chart.width, chart.height + 1, raster), imaging::Ok);
    ASSERT_EQ(raster.width, chart.width * 2);
    const fixture::Rgba got = fixture::PixelAt(raster, 30, 30), want = chart.At(15, 15);
    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 6);
}

TEST(RawDevelop, TheOrientationIsReportedAndTheDataComesAsStored) {
    const Picture chart = fixture::ColourChart();
    for (int orientation : {1, 3, 6, 8}) {
        DngSpec spec;
        spec.orientation = orientation;
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenPicture(fixture::Bytes(MakeDng(chart, spec)), decoder), imaging::Ok);
        EXPECT_EQ(decoder->Orientation(), orientation);
        EXPECT_EQ(decoder->Width(), chart.width * 2);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(10, 10, raster), imaging::Ok);
        EXPECT_LT(fixture::WorstPatchDeltaE(raster, chart), 2.0) << orientation;
    }
}

// A scanner's or an editor's TIFF that names its maker is still read as TIFF.
TEST(RawDevelop, APlainTiffWithAMakerStaysTiff) {
    jpeg_fixture::TempFolder folder;
    const Picture chart = fixture::ColourChart();
    fixture::WriteTiff(folder / "scan.tif", chart, {});
    TIFF* tif = TIFFOpen((folder / "scan.tif").c_str(), "r+");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_MAKE, "Scanner Maker");
    TIFFRewriteDirectory(tif);
    TIFFClose(tif);
    const auto d = fixture::Decode(imaging::OpenTiff, jpeg_fixture::ReadFile(folder / "scan.tif"));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(fixture::Matches(d.raster, chart));
    EXPECT_EQ(fixture::Decode(imaging::OpenRaw, jpeg_fixture::ReadFile(folder / "scan.tif")).open,
              imaging::UnknownImageFormat);
}

// A DNG with a preview whose sensor data (or preview) ends `kept` bytes in, as a copy cut off
// there leaves a camera's file whose directories come first: the data's first bytes are moved to
// the end of the file and its strips pointed at them.
std::vector<uint8_t> CutIn(std::vector<uint8_t> dng, bool preview, size_t kept) {
    auto get = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | dng.at(at + size_t(i));
        return v;
    };
    auto entry = [&](size_t directory, uint32_t tag) {
        for (size_t e = 0, n = get(directory, 2); e < n; ++e)
            if (get(directory + 2 + e * 12, 2) == tag) return directory + 2 + e * 12;
        throw std::runtime_error("no tag " + std::to_string(tag));
    };
    const size_t first = get(4, 4);
    const size_t directory = preview ? first : get(entry(first, 330) + 8, 4);  // IFD0 or its sub-IFD
    const size_t offsets = entry(directory, 273), strips = get(offsets + 4, 4);
    const size_t values = strips == 1 ? offsets + 8 : get(offsets + 8, 4);
    const size_t from = get(values, 4), to = dng.size();
    dng.insert(dng.end(), dng.begin() + long(from), dng.begin() + long(from + kept));
    for (size_t i = 0; i < strips; ++i)
        for (int b = 0; b < 4; ++b) dng[values + i * 4 + size_t(b)] = uint8_t(to >> (8 * b));
    return dng;
}

// libraw reads the sensor's data whole or not at all (it reports the end of the file): cut in
// it, a camera's file shows its preview at the preview's own size, or without one, nothing.
TEST(RawDamage, ACutInTheSensorsDataLeavesThePreviewOrNothing) {
    const Picture chart = fixture::ColourChart();
    const auto bare = fixture::DirectoryFirst(MakeDng(chart, {}));
    for (size_t keep : {bare.size() / 3, bare.size() * 2 / 3, bare.size() * 9 / 10}) {
        const auto d = fixture::Decode(imaging::OpenRaw, {bare.begin(), bare.begin() + long(keep)});
        EXPECT_EQ(d.open, imaging::Ok) << keep << " bytes";
        EXPECT_NE(d.decode, imaging::Ok) << keep << " bytes";
        EXPECT_TRUE(d.raster.pixels.empty());
    }
    DngSpec spec;
    spec.previewWidth = chart.width;
    spec.previewHeight = chart.height;
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenPicture(fixture::Bytes(CutIn(MakeDng(chart, spec), false, 16)), decoder),
              imaging::Ok);
    imaging::Raster raster;
    ASSERT_EQ(decoder->Decode(chart.width * 2, chart.height * 2, raster), imaging::Ok);
    EXPECT_EQ(raster.width, chart.width);
    EXPECT_EQ(fixture::PixelAt(raster, 5, 5), spec.previewColour);
}

// A preview cut off shows its rows that the file holds, grey below.
TEST(RawDamage, ACutPreviewShowsItsRowsAndGreyBelow) {
    const Picture chart = fixture::ColourChart();
    DngSpec spec;
    spec.previewWidth = chart.width;
    spec.previewHeight = chart.height;
    spec.previewColour = {200, 60, 30};
    const size_t half = size_t(chart.width) * 3 * size_t(chart.height / 2);
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenPicture(fixture::Bytes(CutIn(MakeDng(chart, spec), true, half)), decoder),
              imaging::Ok);
    imaging::Raster raster;
    ASSERT_EQ(decoder->Decode(30, 20, raster), imaging::Ok);
    ASSERT_EQ(raster.height, chart.height);
    EXPECT_EQ(fixture::PixelAt(raster, 5, 0), spec.previewColour);
    EXPECT_EQ(fixture::PixelAt(raster, 5, chart.height / 2 - 1), spec.previewColour);
    EXPECT_EQ(fixture::PixelAt(raster, 5, chart.height - 1), (fixture::Rgba{128, 128, 128}));
}

TEST(RawDamage, CutFilesFailCleanly) {
    const auto whole = MakeDng(fixture::ColourChart(), {});
    for (size_t keep : {size_t{16}, size_t{300}, whole.size() / 2}) {
        const auto d = fixture::Decode(imaging::OpenRaw, {whole.begin(), whole.begin() + long(keep)});
        EXPECT_TRUE(d.open != imaging::Ok || d.decode != imaging::Ok) << keep << " bytes";
    }
}

}  // namespace
