// Damaged and hostile BMP files fail cleanly, or decode what they hold, never reading past
// the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/worker/imaging/support/fixture_bmp.h"

namespace {

using fixture::BmpLayout;
using fixture::Picture;
using fixture::Rgba;

constexpr size_t kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28,
                 kCompression = 30, kSizeImage = 34, kColorsUsed = 46;

void Patch(std::vector<uint8_t>& file, size_t offset, uint32_t value, int bytes = 4) {
    for (int i = 0; i < bytes; ++i) file[offset + i] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> Good24() { return fixture::MakeBmp({40, 24}, fixture::ColourPicture(8)); }

struct HeaderCase {
    std::string name;
    size_t offset;
    uint32_t value;
    int bytes;
    imaging::Status status;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

const HeaderCase kHeaderCases[] = {
    {"SidesWhoseProductOverflows", kWidth, 0x7FFFFFFF, 4, imaging::OutOfMemory},
    {"WidthOfInt32Min", kWidth, 0x80000000, 4, imaging::InvalidParameter},
    {"NegativeWidth", kWidth, 0xFFFFFFFF, 4, imaging::InvalidParameter},
    {"ZeroHeight", kHeight, 0, 4, imaging::InvalidParameter},
    {"HeightOfInt32Min", kHeight, 0x80000000, 4, imaging::OutOfMemory},
    {"HeaderSizeBeyondTheFile", kHeaderSize, 0xFFFFFFFF, 4, imaging::GenericError},
    {"HeaderSizeTooSmall", kHeaderSize, 11, 4, imaging::GenericError},
    {"HeaderSizeBetweenCoreAndOs2", kHeaderSize, 13, 4, imaging::GenericError},
    {"PixelsBeyondTheFile", kOffBits, 0xFFFFFFF0, 4, imaging::GenericError},
    {"SevenBitsAPixel", kBitCount, 7, 2, imaging::NotImplemented},
    {"NoBitsAPixel", kBitCount, 0, 2, imaging::NotImplemented},
    {"EmbeddedJpeg", kCompression, 4, 4, imaging::NotImplemented},
    {"Rle8On24Bits", kCompression, 1, 4, imaging::NotImplemented},
};

class BmpHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(BmpHeader, IsRefusedWhenOpened) {
    const HeaderCase& c = GetParam();
    auto file = Good24();
    Patch(file, c.offset, c.value, c.bytes);
    EXPECT_EQ(fixture::Decode(imaging::OpenBmp, file).open, c.status);
}

INSTANTIATE_TEST_SUITE_P(Damaged, BmpHeader, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return info.param.name; });

TEST(BmpHeader, SidesOf65536AreTooLargeForEveryLayout) {
    for (const BmpLayout& layout : {BmpLayout{40, 24}, BmpLayout{40, 8, 1}, BmpLayout{124, 32}}) {
        auto file = fixture::MakeBmp(layout, fixture::ColourPicture(8));
        Patch(file, kWidth, 65536);
        Patch(file, kHeight, 65536);
        EXPECT_EQ(fixture::Decode(imaging::OpenBmp, file).open, imaging::OutOfMemory) << layout.headerSize;
    }
}

TEST(BmpHeader, FilesCutInsideTheHeadersAreRefused) {
    const auto good =
        fixture::MakeBmp({40, 16, 3, false, {0xF800, 0x07E0, 0x1F, 0}}, fixture::ColourPicture(8));
    // Inside the file header, inside the info header, inside the masks that follow it.
    for (size_t size : {2, 10, 17, 30, 53, 60}) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + size);
        EXPECT_EQ(fixture::Decode(imaging::OpenBmp, cut).open, imaging::GenericError) << size;
    }
}

TEST(BmpHeader, OtherBytesAreNotABmp) {
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{'B'}, std::vector<uint8_t>{'B', 'A', 40, 0, 0, 0},
          std::vector<uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10}}) {
        EXPECT_EQ(fixture::Decode(imaging::OpenBmp, bytes).open, imaging::UnknownImageFormat);
    }
}

// Counts that lie are not trusted: the pixel data is where the file says and as long as it is.
TEST(BmpHeader, LyingImageSizeAndColourCountAreIgnored) {
    auto file = fixture::MakeBmp({40, 8}, fixture::ColourPicture(8));
    Patch(file, kSizeImage, 0xFFFFFFFF);
    Patch(file, kColorsUsed, 0xFFFFFFFF);
    const auto d = fixture::Decode(imaging::OpenBmp, file);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(fixture::Matches(d.raster, fixture::ColourPicture(8)));
}

TEST(BmpPixels, IndicesPastAShortPaletteAreBlack) {
    const Picture picture = fixture::ColourPicture(8);
    Picture twoColours = picture;
    twoColours.palette.resize(2);
    std::vector<uint8_t> rows;
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) rows.push_back(picture.IndexAt(x, y));
        rows.push_back(0);  // pads 35 to 36
    }
    const auto d = fixture::Decode(
        imaging::OpenBmp,
        fixture::MakeBmpFile({40, 8}, picture.width, picture.height, twoColours.palette, rows));
    ASSERT_EQ(d.decode, imaging::Ok);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int index = picture.IndexAt(x, y);
            ASSERT_EQ(fixture::PixelAt(d.raster, x, y), index < 2 ? picture.palette[index] : Rgba{});
        }
    }
}

// A file cut short keeps the rows it holds whole; the rest come out grey. One without a whole
// row holds no picture.
TEST(BmpPixels, RowsMissingFromACutFileAreGrey) {
    const Picture picture = fixture::ColourPicture(8);
    const size_t stride = 35 * 3 + 3;
    for (bool topDown : {false, true}) {
        auto file = fixture::MakeBmp({40, 24, 0, topDown}, picture);
        const size_t pixels = file.size() - 39 * stride;
        file.resize(pixels + 20 * stride + 50);  // 20 rows and part of the 21st
        const auto d = fixture::Decode(imaging::OpenBmp, file);
        ASSERT_EQ(d.decode, imaging::Ok);
        for (int y = 0; y < picture.height; ++y) {
            const int fileRow = topDown ? y : picture.height - 1 - y;
            for (int x = 0; x < picture.width; ++x) {
                ASSERT_EQ(fixture::PixelAt(d.raster, x, y),
                          fileRow < 20 ? picture.At(x, y) : (Rgba{128, 128, 128}))
                    << "at (" << x << ", " << y << "), top-down " << topDown;
            }
        }
        file.resize(pixels + 35 * 3 - 1);  // not even the first row without its padding
        EXPECT_EQ(fixture::Decode(imaging::OpenBmp, file).decode, imaging::GenericError);
    }
}

TEST(BmpPixels, LastRowWithoutItsPaddingStillCounts) {
    auto file = fixture::MakeBmp({40, 24}, fixture::ColourPicture(8));
    file.resize(file.size() - 3);
    const auto d = fixture::Decode(imaging::OpenBmp, file);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(fixture::Matches(d.raster, fixture::ColourPicture(8)));
}

// An RLE file may legally cover a large picture with a few bytes; what it leaves is black.
TEST(BmpPixels, RleEndingAtOnceGivesABlackPicture) {
    const auto d =
        fixture::Decode(imaging::OpenBmp, fixture::MakeBmpFile({40, 8, 1}, 1000, 800, {{1, 2, 3}}, {0, 1}));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(
        std::all_of(d.raster.pixels.begin(), d.raster.pixels.end(), [](uint8_t v) { return v == 0; }));
}

}  // namespace
