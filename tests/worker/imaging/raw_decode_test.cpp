// Camera raw files, as DNG written by the test: the sensor's data developed at half size
// within ΔE 2 of the chart it recorded, the camera's preview used when it covers the wanted
// size, the orientation reported, TIFF-structured raw files told from plain TIFF.
#include <gtest/gtest.h>
#include <tiffio.h>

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

TEST(RawDamage, CutFilesFailCleanly) {
    const auto whole = MakeDng(fixture::ColourChart(), {});
    for (size_t keep : {size_t{16}, size_t{300}, whole.size() / 2}) {
        const auto d = fixture::Decode(imaging::OpenRaw, {whole.begin(), whole.begin() + long(keep)});
        EXPECT_TRUE(d.open != imaging::Ok || d.decode != imaging::Ok) << keep << " bytes";
    }
}

}  // namespace
