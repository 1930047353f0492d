// BMP variants decoded to known pixels: every header version, depth and compression.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/worker/imaging/support/fixture_bmp.h"
#include "worker/imaging/Shrink.h"

namespace {

using fixture::BmpLayout;
using fixture::Picture;
using fixture::Rgba;

struct Variant {
    std::string name;
    BmpLayout layout;
    int colours;
    std::vector<uint8_t> alphas;  // written; all zero means the file has no alpha
    int channels;
};
void PrintTo(const Variant& c, std::ostream* os) { *os << c.name; }

const Variant kVariants[] = {
    {"Os2Core1bpp", {12, 1}, 2, {255}, 3},
    {"Os2Core8bpp", {12, 8}, 8, {255}, 3},
    {"Os2Core24bpp", {12, 24}, 8, {255}, 3},
    {"Os2Short24bpp", {16, 24}, 8, {255}, 3},
    {"Os2Long4bpp", {64, 4}, 8, {255}, 3},
    {"Os2LongRle8", {64, 8, 1}, 8, {255}, 3},
    {"Info1bpp", {40, 1}, 2, {255}, 3},
    {"Info4bppShortPalette", {40, 4}, 8, {255}, 3},
    {"Info8bppTopDown", {40, 8, 0, true}, 8, {255}, 3},
    {"Info16bpp555", {40, 16}, 8, {255}, 3},
    {"Info16bpp565", {40, 16, 3, false, {0xF800, 0x07E0, 0x001F, 0}}, 8, {255}, 3},
    {"Info24bpp", {40, 24}, 8, {255}, 3},
    {"Info24bppTopDown", {40, 24, 0, true}, 8, {255}, 3},
    {"Info32bppZeroAlpha", {40, 32}, 8, {0}, 4},
    {"Info32bppBitfieldsBgrx", {40, 32, 3, false, {0xFF0000, 0xFF00, 0xFF, 0}}, 8, {255}, 3},
    {"Info32bppBitfieldsSwapped", {40, 32, 3, false, {0xFF, 0xFF00, 0xFF0000, 0}}, 8, {255}, 3},
    {"InfoRle8", {40, 8, 1}, 8, {255}, 3},
    {"InfoRle4", {40, 4, 2}, 8, {255}, 3},
    {"InfoAlphaBitfields1555", {40, 16, 6, false, {0x7C00, 0x03E0, 0x001F, 0x8000}}, 8, {255, 0, 255}, 4},
    {"V2Bitfields565", {52, 16, 3, false, {0xF800, 0x07E0, 0x001F, 0}}, 8, {255}, 3},
    {"V3Argb4444", {56, 16, 3, false, {0x0F00, 0x00F0, 0x000F, 0xF000}}, 8, {255, 0}, 4},
    {"V4RgbaTopDown", {108, 32, 3, true, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}}, 8, {255, 128, 0, 64}, 4},
    {"V5Bgra", {124, 32}, 8, {255, 128, 0, 64}, 4},
    {"V5ZeroAlpha", {124, 32}, 8, {0}, 4},
};

class BmpVariant : public testing::TestWithParam<Variant> {};

TEST_P(BmpVariant, DecodesToThePicture) {
    const Variant& v = GetParam();
    const Picture written = fixture::WithAlpha(fixture::ColourPicture(v.colours), v.alphas);
    const bool noAlpha = std::all_of(v.alphas.begin(), v.alphas.end(), [](uint8_t a) { return a == 0; });
    const Picture expected = noAlpha ? fixture::WithAlpha(written, {255}) : written;

    const auto d = fixture::Decode(imaging::OpenBmp, fixture::MakeBmp(v.layout, written));
    ASSERT_EQ(d.open, imaging::Ok);
    EXPECT_EQ(d.width, fixture::kWidth);
    EXPECT_EQ(d.height, fixture::kHeight);
    EXPECT_EQ(d.hasAlpha, v.channels == 4);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(d.raster.channels, v.channels);
    EXPECT_TRUE(fixture::Matches(d.raster, expected));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpVariant, testing::ValuesIn(kVariants),
                         [](const auto& info) { return info.param.name; });

// Bit fields narrower and wider than 8 bits scale to the full 0..255 range.
TEST(BmpBitfields, ScaleEveryWidthToEightBits) {
    const BmpLayout layout{40, 32, 3, false, {0x3FF00000, 0x000FFC00, 0x0000001F, 0}};
    // red 10 bits, green 10 bits, blue 5 bits
    const uint32_t pixels[] = {0x3FF00000 | 0x000FFC00 | 0x1F, 512u << 20 | 1u << 10 | 16, 0};
    std::vector<uint8_t> data;
    for (uint32_t p : pixels) {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(p >> (8 * i)));
    }
    const auto d = fixture::Decode(imaging::OpenBmp, fixture::MakeBmpFile(layout, 3, 1, {}, data));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(fixture::PixelAt(d.raster, 0, 0), (Rgba{255, 255, 255}));
    EXPECT_EQ(fixture::PixelAt(d.raster, 1, 0), (Rgba{128, 0, 132}));
    EXPECT_EQ(fixture::PixelAt(d.raster, 2, 0), (Rgba{0, 0, 0}));
}

struct RleCase {
    std::string name;
    uint32_t compression;
    std::vector<uint8_t> stream;
    // Top row first; -1 is a pixel the stream leaves black, -2 one after its data ran out (grey).
    std::vector<std::vector<int>> rows;
};
void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

// A 6 x 4 picture over red, green, blue and white; the stream starts at the bottom row.
const RleCase kRleCases[] = {
    {"Rle8EscapesAndAbsoluteRuns",
     1,
     {3, 1, 0, 3, 2, 0, 3, 0, 0, 0,  // run, absolute run of 3 with its pad byte, end of line
      0, 2, 2, 1,                    // delta: two right, one up
      2, 3, 0, 0,                    // a run after the delta, end of line
      8, 2, 1, 0, 0, 0,              // a run past the right edge is cut; then end of line
      0, 1},                         // end of bitmap
     {{2, 2, 2, 2, 2, 2}, {-1, -1, 3, 3, -1, -1}, {-1, -1, -1, -1, -1, -1}, {1, 1, 1, 2, 0, 3}}},
    {"Rle8IndexPastThePaletteIsBlack",
     1,
     {2, 9, 0, 4, 1, 9, 200, 2, 0, 1},
     {{}, {}, {}, {-1, -1, 1, -1, -1, 2}}},
    {"Rle8StreamEndsEarly",
     1,
     {6, 3, 0, 0, 3, 1},
     {{-2, -2, -2, -2, -2, -2}, {-2, -2, -2, -2, -2, -2}, {1, 1, 1, -2, -2, -2}, {3, 3, 3, 3, 3, 3}}},
    {"Rle4RunsAlternateNibbles",
     2,
     {5, 0x12, 0,    0,                    // five pixels of 1, 2, 1, 2, 1
      0, 5,    0x12, 0x30, 0x10, 0, 0, 0,  // absolute run of five nibbles, three bytes and a pad
      0, 2,    1,    1,                    // delta one right, one up
      2, 0x33, 0,    1},
     {{-1, 3, 3, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, {1, 2, 3, 0, 1, -1}, {1, 2, 1, 2, 1, -1}}},
    {"Rle4AbsoluteRunOfEvenBytes", 2, {0, 4, 0x01, 0x23, 0, 0, 0, 1}, {{}, {}, {}, {0, 1, 2, 3, -1, -1}}},
};

class BmpRle : public testing::TestWithParam<RleCase> {};

TEST_P(BmpRle, FollowsTheStream) {
    const RleCase& c = GetParam();
    const std::vector<Rgba> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const BmpLayout layout{40, uint16_t(c.compression == 1 ? 8 : 4), c.compression};
    const auto d = fixture::Decode(imaging::OpenBmp, fixture::MakeBmpFile(layout, 6, 4, palette, c.stream));
    ASSERT_EQ(d.decode, imaging::Ok);
    ASSERT_EQ(d.raster.channels, 3);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const int index = c.rows[y].empty() ? -1 : c.rows[y][x];
            const Rgba want = index == -2 ? Rgba{128, 128, 128} : index < 0 ? Rgba{} : palette[index];
            EXPECT_EQ(fixture::PixelAt(d.raster, x, y), want) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, BmpRle, testing::ValuesIn(kRleCases),
                         [](const auto& info) { return info.param.name; });

// A large picture wanted small is averaged in blocks as its rows decode, whichever way up it is
// stored: the blocks of the picture, the last ones narrower.
TEST(BmpShrink, RowsBottomUpOrTopDownShrinkToThePicturesBlocks) {
    const fixture::Picture picture = fixture::ColourPicture(8, 4800, 4700);  // 67.7 MB decoded
    imaging::Raster wanted;
    const imaging::ShrinkFactors factors{24, 31};
    ASSERT_EQ(imaging::NewShrunkRaster(picture.width, picture.height, 3, factors, wanted), imaging::Ok);
    imaging::Shrinker shrinker(factors, picture.width, wanted);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const fixture::Rgba p = picture.At(x, y);
            std::copy_n(std::array<uint8_t, 3>{p.r, p.g, p.b}.begin(), 3, shrinker.Row() + x * 3);
        }
        shrinker.AddRow();
    }
    shrinker.Finish();
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const auto bmp = fixture::MakeBmp({40, 8, 0, topDown}, picture);
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenBmp(fixture::Bytes(bmp), decoder), imaging::Ok);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(100, 74, raster), imaging::Ok);
        ASSERT_EQ(raster.width, 200);
        ASSERT_EQ(raster.height, 152);
        EXPECT_EQ(raster.pixels, wanted.pixels);
    }
}

}  // namespace
