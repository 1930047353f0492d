// The JPEG encoder behind SaveToFile: what it writes, the quality range, and files that
// appear whole or not at all.
#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/Unprivileged.h"
#include "tests/worker/imaging/support/imaging_handles.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/cBitmap.h"

using namespace jpeg_fixture;

namespace {

imaging::EncoderParameters Quality(const int32_t& quality) {
    imaging::EncoderParameters parameters;
    parameters.parameters.push_back(
        {imaging::EncoderQuality, 1, imaging::EncoderParameterValueTypeLong, &quality});
    return parameters;
}

// A 35 x 39 bitmap: left part one colour, right part another.
void FillHalves(cBitmap& bitmap, int32_t format) {
    ASSERT_EQ(bitmap.CreateFromScan0(35, 39, 0, format, nullptr), imaging::Ok);
    imaging::Raster& pixels = imaging_test::PixelsOf(bitmap.Handle());
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 35; ++x) {
            uint8_t* p = &pixels.pixels[(size_t(y) * 35 + x) * pixels.channels];
            const uint8_t left[4] = {200, 30, 60, 255}, right[4] = {20, 180, 90, 0};
            std::copy(x < 16 ? left : right, (x < 16 ? left : right) + pixels.channels, p);
        }
}

}  // namespace

TEST(JpegEncode, WritesBaselineJpegWithoutMetadataWhateverTheName) {
    TempFolder folder;
    cBitmap bitmap;
    FillHalves(bitmap, imaging::PixelFormat24bppRGB);
    const int32_t quality = 90;
    const auto parameters = Quality(quality);
    ASSERT_EQ(bitmap.SaveToFile(folder / "out.png", bitmap.EncoderClsid(0), &parameters), imaging::Ok);
    const Readback back = ReadJpeg(ReadFile(folder / "out.png"));
    ASSERT_TRUE(back.ok);
    EXPECT_TRUE(back.baseline);
    EXPECT_FALSE(back.hasMetadata);
    EXPECT_EQ((std::pair{back.width, back.height}), (std::pair{35, 39}));
    for (auto [x, y, r, g, b] : {std::tuple{4, 4, 200, 30, 60}, {30, 34, 20, 180, 90}}) {
        const auto p = back.At(x, y);
        EXPECT_NEAR(p[0], r, 8);
        EXPECT_NEAR(p[1], g, 8);
        EXPECT_NEAR(p[2], b, 8);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.png"});  // no temporary file left
}

TEST(JpegEncode, ColourIsKeptWholeFromQuality90) {
    cBitmap bitmap;
    FillHalves(bitmap, imaging::PixelFormat24bppRGB);
    for (auto [quality, sampling] : {std::pair{0, 2}, {89, 2}, {90, 1}, {100, 1}}) {
        TempFolder folder;
        const auto parameters = Quality(quality);
        ASSERT_EQ(bitmap.SaveToFile(folder / "out.jpg", bitmap.EncoderClsid(0), &parameters), imaging::Ok);
        const Readback back = ReadJpeg(ReadFile(folder / "out.jpg"));
        ASSERT_TRUE(back.ok) << quality;
        EXPECT_TRUE(back.baseline) << quality;
        EXPECT_EQ(back.lumaSampling[0], sampling) << quality;
        EXPECT_EQ(back.lumaSampling[1], sampling) << quality;
    }
}

TEST(JpegEncode, NameOfTheLongestLengthAFolderTakesIsWritten) {
    TempFolder folder;
    cBitmap bitmap;
    FillHalves(bitmap, imaging::PixelFormat24bppRGB);
    const std::string name = "org_" + std::string(NAME_MAX - 8, 'a') + ".jpg";
    ASSERT_EQ(name.size(), size_t(NAME_MAX));
    ASSERT_EQ(bitmap.SaveToFile(folder / name, bitmap.EncoderClsid(0), nullptr), imaging::Ok);
    EXPECT_TRUE(ReadJpeg(ReadFile(folder / name)).ok);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
}

TEST(JpegEncode, TransparentPartsAreWrittenBlack) {
    TempFolder folder;
    cBitmap bitmap;
    FillHalves(bitmap, imaging::PixelFormat32bppARGB);
    ASSERT_EQ(bitmap.SaveToFile(folder / "out.jpg", bitmap.EncoderClsid(0), nullptr), imaging::Ok);
    const Readback back = ReadJpeg(ReadFile(folder / "out.jpg"));
    ASSERT_TRUE(back.ok);
    const auto p = back.At(30, 34);
    EXPECT_LE(std::max({p[0], p[1], p[2]}), 8);
}

TEST(JpegEncode, QualityOutsideZeroToHundredWritesNothing) {
    TempFolder folder;
    cBitmap bitmap;
    FillHalves(bitmap, imaging::PixelFormat24bppRGB);
    WriteFile(folder / "old.jpg", {1, 2, 3});
    for (int32_t quality : {-1, 101, INT32_MIN, INT32_MAX}) {
        const auto parameters = Quality(quality);
        EXPECT_EQ(bitmap.SaveToFile(folder / "old.jpg", bitmap.EncoderClsid(0), &parameters),
                  imaging::InvalidParameter);
        EXPECT_EQ(ReadFile(folder / "old.jpg"), (std::vector<uint8_t>{1, 2, 3})) << quality;
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.jpg"});
    for (int32_t quality : {0, 1, 100}) {
        const auto parameters = Quality(quality);
        EXPECT_EQ(bitmap.SaveToFile(folder / "old.jpg", bitmap.EncoderClsid(0), &parameters), imaging::Ok)
            << quality;
        EXPECT_TRUE(ReadJpeg(ReadFile(folder / "old.jpg")).ok) << quality;
    }
}

TEST(JpegEncode, RefusedSavesLeaveNoFileBehind) {
    TempFolder folder;
    cBitmap bitmap, empty;
    FillHalves(bitmap, imaging::PixelFormat24bppRGB);
    const imaging::Guid jpeg = bitmap.EncoderClsid(0);
    EXPECT_EQ(bitmap.SaveToFile(folder / "no/such/folder.jpg", jpeg, nullptr), imaging::FileNotFound);
    EXPECT_EQ(bitmap.SaveToFile(folder / "x.jpg", imaging::Guid{}, nullptr), imaging::InvalidParameter);
    EXPECT_EQ(empty.SaveToFile(folder / "x.jpg", jpeg, nullptr), imaging::InvalidParameter);
    imaging::EncoderParameters unknown;
    const int32_t value = 90;
    unknown.parameters.push_back(
        {imaging::Guid{1, 2, 3, {}}, 1, imaging::EncoderParameterValueTypeLong, &value});
    EXPECT_EQ(bitmap.SaveToFile(folder / "x.jpg", jpeg, &unknown), imaging::InvalidParameter);
    EXPECT_TRUE(folder.Names().empty());
    // Permissions do not stop root.
    EXPECT_TRUE(RunUnprivileged(folder.path(), [&] {
        std::filesystem::create_directory(folder.path() / "locked");
        chmod((folder / "locked").c_str(), 0555);
        EXPECT_EQ(bitmap.SaveToFile(folder / "locked/x.jpg", jpeg, nullptr), imaging::AccessDenied);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "locked"));
        chmod((folder / "locked").c_str(), 0755);
    }));
}

TEST(JpegEncode, ByteArrayHoldsTheSameJpeg) {
    cBitmap bitmap, empty;
    FillHalves(bitmap, imaging::PixelFormat24bppRGB);
    std::vector<uint8_t> bytes;
    const int32_t length = bitmap.SaveToByteArray(bytes, bitmap.EncoderClsid(0), nullptr);
    ASSERT_GT(length, 0);
    EXPECT_EQ(size_t(length), bytes.size());
    EXPECT_EQ(ReadJpeg(bytes).width, 35);
    EXPECT_EQ(empty.SaveToByteArray(bytes, bitmap.EncoderClsid(0), nullptr), 0);
    EXPECT_EQ(size_t(length), bytes.size());  // a failed save leaves the array as it was
}

TEST(JpegEncode, LoadedJpegIsReencoded) {
    TempFolder folder;
    JpegSpec spec;
    WriteFile(folder / "in.jpg", MakeJpeg(spec));
    cBitmap bitmap;
    ASSERT_EQ(bitmap.LoadFromFile(folder / "in.jpg"), imaging::Ok);
    ASSERT_EQ(bitmap.SaveToFile(folder / "out.jpg", bitmap.EncoderClsid(0), nullptr), imaging::Ok);
    const Readback back = ReadJpeg(ReadFile(folder / "out.jpg"));
    EXPECT_EQ((std::pair{back.width, back.height}), (std::pair{48, 32}));
}
