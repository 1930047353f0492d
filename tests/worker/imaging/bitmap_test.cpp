// cBitmap: the encoder table, status bookkeeping, loading by magic bytes and making images.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/cBitmap.h"

using namespace jpeg_fixture;

namespace {

struct Event {
    int32_t status;
    std::string text;
    bool operator==(const Event&) const = default;
};

}  // namespace

TEST(BitmapEncoders, JpegPatternsAreFoundInAnyCase) {
    cBitmap bitmap;
    for (const char* key : {"*.jpg", "*.JPG", "*.Jpg", "*.jpeg", "*.JPE", "*.jfif", "*.JFIF"})
        EXPECT_EQ(bitmap.ExtensionExists(key), 0) << key;
    for (const char* key : {"*.png", "jpg", "*.jpg ", "", "*.JPG;*.JPEG"})
        EXPECT_EQ(bitmap.ExtensionExists(key), -1) << key;
    EXPECT_NE(bitmap.EncoderClsid(0), imaging::Guid{});
    EXPECT_THROW(bitmap.EncoderClsid(-1), std::out_of_range);
    EXPECT_THROW(bitmap.EncoderClsid(1), std::out_of_range);
}

TEST(BitmapEncoders, OnlyTheLastPatternIsTrimmed) {
    cBitmap bitmap;
    bitmap.AddExtensions(" *.A ; *.B ;  *.C  ", ";", 5);
    EXPECT_EQ(bitmap.ExtensionExists(" *.A "), 5);
    EXPECT_EQ(bitmap.ExtensionExists(" *.b "), 5);
    EXPECT_EQ(bitmap.ExtensionExists("*.C"), 5);
    EXPECT_EQ(bitmap.ExtensionExists("*.A"), -1);
    EXPECT_EQ(bitmap.ExtensionExists("  *.C  "), -1);
    bitmap.AddExtensions("*.X;", ";", 6);  // an empty last piece is left out, an empty inner one is not
    bitmap.AddExtensions(";  ", ";", 7);
    EXPECT_EQ(bitmap.ExtensionExists("*.X"), 6);
    EXPECT_EQ(bitmap.ExtensionExists(""), 7);
    EXPECT_EQ(bitmap.ExtensionExists("  "), -1);
    bitmap.AddExtensions("  *.Z ", ";", 8);  // no separator: the one piece is the last
    EXPECT_EQ(bitmap.ExtensionExists("*.z"), 8);
}

TEST(BitmapStatus, TextsOfTheTable) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Unknown GDI+ Error"},      {1, "Generic Error"},       {2, "Invalid Parameter"},
        {3, "Out Of Memory"},           {10, "File Not Found"},     {13, "Unknown Image Format"},
        {14, "FontFamily Not Found"},   {16, "Not TrueType Font"},  {17, "Unsupported Gdiplus Version"},
        {20, "Property Not Supported"}, {21, "Unknown GDI+ Error"}, {-1, "Unknown GDI+ Error"},
    };
    for (auto [status, text] : cases) EXPECT_EQ(cBitmap::GdiErrorString(status), text) << status;
}

TEST(BitmapStatus, FailuresAreRememberedAnnouncedAndClearedBySuccess) {
    TempFolder folder;
    cBitmap bitmap;
    std::vector<Event> events;
    bitmap.Error = [&](int32_t status, const std::string& text) { events.push_back({status, text}); };
    EXPECT_EQ(bitmap.LoadFromFile(folder / "missing.jpg"), imaging::FileNotFound);
    EXPECT_EQ(bitmap.Handle(), 0u);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    // The size and format queries after a failed load fail too, and are the last calls.
    EXPECT_EQ(bitmap.CurErr(), imaging::InvalidParameter);
    const std::vector<Event> expected = {
        {10, "File Not Found"}, {2, "Invalid Parameter"}, {2, "Invalid Parameter"}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(bitmap.CreateFromScan0(3, 2, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
    EXPECT_EQ(bitmap.CurErr(), imaging::Ok);
    EXPECT_EQ(events.size(), expected.size());
}

TEST(BitmapLoad, FormatIsToldByMagicBytesNotByName) {
    TempFolder folder;
    JpegSpec spec;  // 48 x 32
    WriteFile(folder / "photo.bmp", MakeJpeg(spec));
    WriteFile(folder / "text.jpg", std::vector<uint8_t>(64, 'x'));
    // A placeable metafile and an enhanced metafile header with no records: told by their
    // bytes, then refused as damaged.
    std::vector<uint8_t> wmf = {0xD7, 0xCD, 0xC6, 0x9A};
    wmf.resize(64);
    std::vector<uint8_t> emf(108);
    emf[0] = 1;
    emf[4] = 108;
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    WriteFile(folder / "drawing.wmf", wmf);
    WriteFile(folder / "drawing.emf", emf);

    cBitmap bitmap;
    EXPECT_EQ(bitmap.LoadFromFile(folder / "photo.bmp"), imaging::Ok);
    EXPECT_EQ(bitmap.Width(), 48);
    EXPECT_EQ(bitmap.Height(), 32);
    EXPECT_EQ(bitmap.PixelFormat(), imaging::PixelFormat24bppRGB);
    EXPECT_EQ((std::tuple{bitmap.BoundsRect().Left, bitmap.BoundsRect().Width, bitmap.BoundsRect().Height}),
              (std::tuple{0, 48, 32}));
    for (const auto& [name, status] : {std::pair{"text.jpg", imaging::UnknownImageFormat},
                                       {"drawing.wmf", imaging::GenericError},
                                       {"drawing.emf", imaging::GenericError}}) {
        cBitmap other;
        EXPECT_EQ(other.LoadFromFile(folder / name), status) << name;
        EXPECT_EQ(other.Handle(), 0u);
    }
    cBitmap folderItself;
    EXPECT_NE(folderItself.LoadFromFile(folder.path().string()), imaging::Ok);
}

TEST(BitmapCreate, EmptyBitmapsOfGoodSizesOnly) {
    struct Case {
        int32_t width, height, format;
        int32_t status;
    };
    const Case cases[] = {
        {1, 1, imaging::PixelFormat24bppRGB, imaging::Ok},
        {35, 39, imaging::PixelFormat32bppARGB, imaging::Ok},
        {0, 10, imaging::PixelFormat24bppRGB, imaging::InvalidParameter},
        {10, -1, imaging::PixelFormat24bppRGB, imaging::InvalidParameter},
        {10, 10, 0x1234, imaging::InvalidParameter},
        {100000, 100000, imaging::PixelFormat24bppRGB, imaging::OutOfMemory},  // refused before allocating
    };
    for (const Case& c : cases) {
        cBitmap bitmap;
        EXPECT_EQ(bitmap.CreateFromScan0(c.width, c.height, 0, c.format, nullptr), c.status)
            << c.width << "x" << c.height;
        EXPECT_EQ(bitmap.Width(), c.status == imaging::Ok ? c.width : 0);
        EXPECT_EQ(bitmap.PixelFormat(), c.status == imaging::Ok ? c.format : 0);
    }
    cBitmap external;
    uint8_t memory[12] = {};
    EXPECT_EQ(external.CreateFromScan0(2, 2, 6, imaging::PixelFormat24bppRGB, memory),
              imaging::NotImplemented);
}

TEST(BitmapDispose, IsHarmlessWhenEmptyAndWhenRepeated) {
    cBitmap empty;
    empty.Dispose();
    empty.Dispose();
    EXPECT_EQ(empty.Handle(), 0u);
    EXPECT_EQ(empty.CurErr(), imaging::Ok);

    cBitmap bitmap;
    ASSERT_EQ(bitmap.CreateFromScan0(4, 4, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
    const imaging::ImageHandle handle = bitmap.Handle();
    bitmap.Dispose();
    bitmap.Dispose();
    EXPECT_EQ(bitmap.Handle(), 0u);
    float w = 0, h = 0;
    EXPECT_EQ(imaging::GetImageDimension(handle, w, h), imaging::InvalidParameter);  // released, not reused
}

TEST(BitmapPlatformOnly, OperationsWithoutAPlatformCounterpartFail) {
    cBitmap bitmap;
    EXPECT_EQ(bitmap.CreateFromHBitmap(1), imaging::NotImplemented);
    EXPECT_EQ(bitmap.CreateFromResource(101), imaging::NotImplemented);
    std::vector<int32_t> announced;
    bitmap.Error = [&](int32_t status, const std::string&) { announced.push_back(status); };
    EXPECT_EQ(bitmap.Picture(), 0u);  // no image: nothing to announce
    ASSERT_EQ(bitmap.CreateFromScan0(2, 2, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
    EXPECT_EQ(bitmap.Picture(), 0u);
    EXPECT_EQ(announced, std::vector<int32_t>{imaging::NotImplemented});
}

TEST(BitmapPalette, TransparentColourClearsTheEntryAlpha) {
    cBitmap bitmap;
    bitmap.SetTransColor(1);  // no image: nothing happens
    EXPECT_EQ(bitmap.CurErr(), imaging::Ok);
    ASSERT_EQ(bitmap.CreateFromScan0(2, 2, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
    imaging::ColorPalette palette;
    palette.Count = 2;
    palette.Entries[0] = 0xFF112233;
    palette.Entries[1] = 0xFF445566;
    ASSERT_EQ(bitmap.SetPalette(&palette), imaging::Ok);
    bitmap.SetTransColor(257);  // 257 AND 255 is 1
    imaging::ColorPalette read;
    bitmap.GetPalette(&read, 256);
    ASSERT_EQ(read.Count, 2u);
    EXPECT_EQ(read.Entries[0], 0xFF112233u);
    EXPECT_EQ(read.Entries[1], 0x00445566u);
}
