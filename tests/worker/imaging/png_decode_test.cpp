// PNG in every colour type and depth, interlaced or not, decoded to known pixels; damaged
// files and size bombs refused.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "tests/worker/imaging/support/fixture_exif.h"
#include "tests/worker/imaging/support/fixture_icc.h"
#include "tests/worker/imaging/support/fixture_png.h"

namespace {

using fixture::Picture;
using fixture::PngSpec;

// Entry `index` fully transparent, the others opaque: the one colour tRNS can name.
Picture OneTransparent(Picture picture, size_t index) {
    for (size_t i = 0; i < picture.palette.size(); ++i) picture.palette[i].a = i == index ? 0 : 255;
    return picture;
}

const std::vector<uint8_t> kAlphas = {255, 128, 0, 64};

struct Case {
    std::string name;
    PngSpec spec;
    Picture picture;
    int channels;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
    using fixture::ColourPicture, fixture::GreyPicture, fixture::WithAlpha;
    const int grey = PNG_COLOR_TYPE_GRAY, greyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA, rgb = PNG_COLOR_TYPE_RGB,
              rgba = PNG_COLOR_TYPE_RGB_ALPHA, palette = PNG_COLOR_TYPE_PALETTE;
    return {
        {"Grey1", {grey, 1}, GreyPicture(2), 3},
        {"Grey2", {grey, 2}, GreyPicture(4), 3},
        {"Grey4", {grey, 4}, GreyPicture(16), 3},
        {"Grey8", {grey, 8}, GreyPicture(16), 3},
        {"Grey16", {grey, 16}, GreyPicture(16), 3},
        {"Grey8Trns", {grey, 8}, OneTransparent(GreyPicture(16), 5), 4},
        {"Grey2TrnsInterlaced", {grey, 2, true}, OneTransparent(GreyPicture(4), 1), 4},
        {"GreyAlpha8", {greyAlpha, 8}, WithAlpha(GreyPicture(16), kAlphas), 4},
        {"GreyAlpha16", {greyAlpha, 16}, WithAlpha(GreyPicture(16), kAlphas), 4},
        {"Rgb8", {rgb, 8}, ColourPicture(8), 3},
        {"Rgb16", {rgb, 16}, ColourPicture(8), 3},
        {"Rgb8Trns", {rgb, 8}, OneTransparent(ColourPicture(8), 2), 4},
        {"Rgb16Trns", {rgb, 16}, OneTransparent(ColourPicture(8), 6), 4},
        {"Rgba8", {rgba, 8}, WithAlpha(ColourPicture(8), kAlphas), 4},
        {"Rgba16", {rgba, 16}, WithAlpha(ColourPicture(8), kAlphas), 4},
        {"Palette1", {palette, 1}, ColourPicture(2), 3},
        {"Palette2", {palette, 2}, ColourPicture(4), 3},
        {"Palette4ShortPalette", {palette, 4}, ColourPicture(8), 3},
        {"Palette8", {palette, 8}, ColourPicture(8), 3},
        {"Palette8Trns", {palette, 8}, WithAlpha(ColourPicture(8), kAlphas), 4},
        {"Rgb8Interlaced", {rgb, 8, true}, ColourPicture(8), 3},
        {"Rgba16Interlaced", {rgba, 16, true}, WithAlpha(ColourPicture(8), kAlphas), 4},
        {"Palette4Interlaced", {palette, 4, true}, ColourPicture(8), 3},
        {"Grey16Interlaced", {grey, 16, true}, GreyPicture(16), 3},
        {"Interlaced1x1", {rgb, 8, true}, ColourPicture(8, 1, 1), 3},
        {"InterlacedNarrow", {palette, 1, true}, ColourPicture(2, 3, 39), 3},
    };
}

class PngFormat : public testing::TestWithParam<Case> {};

TEST_P(PngFormat, DecodesToThePicture) {
    const Case& c = GetParam();
    const auto d = fixture::Decode(imaging::OpenPng, fixture::MakePng(c.spec, c.picture));
    ASSERT_EQ(d.open, imaging::Ok);
    EXPECT_EQ(d.width, c.picture.width);
    EXPECT_EQ(d.height, c.picture.height);
    EXPECT_EQ(d.hasAlpha, c.channels == 4);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(d.raster.channels, c.channels);
    EXPECT_TRUE(fixture::Matches(d.raster, c.picture));
}

INSTANTIATE_TEST_SUITE_P(Types, PngFormat, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PngColour, EmbeddedProfileIsConvertedAndGammaLeftAlone) {
    const Picture picture = fixture::GreyPicture(16);
    const auto plain = fixture::Decode(imaging::OpenPng, fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, picture));
    ASSERT_EQ(plain.decode, imaging::Ok);

    const PngSpec spec{PNG_COLOR_TYPE_RGB, 8};
    const auto gamma = fixture::Decode(imaging::OpenPng, fixture::MakePng(spec, picture, {.gamma = 1.0}));
    EXPECT_EQ(gamma.raster.pixels, plain.raster.pixels);

    const auto profile = fixture::LinearRgbProfile();
    const auto converted =
        fixture::Decode(imaging::OpenPng, fixture::MakePng(spec, picture, {.icc = profile}));
    ASSERT_EQ(converted.decode, imaging::Ok);
    imaging::Raster expected = plain.raster;
    imaging::ConvertToSrgb(profile.data(), profile.size(), expected);
    EXPECT_EQ(converted.raster.pixels, expected.pixels);
    EXPECT_NE(converted.raster.pixels, plain.raster.pixels);
}

TEST(PngExif, OrientationComesFromTheExifChunk) {
    const PngSpec spec{PNG_COLOR_TYPE_RGB, 8};
    const Picture picture = fixture::ColourPicture(8);
    struct Case {
        std::vector<uint8_t> exif;
        int orientation;
    };
    for (const Case& c :
         {Case{fixture::TiffWithOrientation(6, false), 6}, Case{fixture::TiffWithOrientation(8, true), 8},
          Case{fixture::TiffWithOrientation(9, false), 1}, Case{{}, 1}}) {
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(
            imaging::OpenPng(fixture::Bytes(fixture::MakePng(spec, picture, {.exif = c.exif})), decoder),
            imaging::Ok);
        EXPECT_EQ(decoder->Orientation(), c.orientation);
        EXPECT_EQ(decoder->Width(), 35);
    }
}

// A few hundred bytes whose header claims a huge picture: refused before any pixel memory.
TEST(PngBomb, HugeHeaderOverTinyDataIsRefused) {
    struct Bomb {
        uint32_t width, height;
        imaging::Status status;
    };
    for (const Bomb& b : {Bomb{32768, 32768, imaging::OutOfMemory}, Bomb{65500, 65500, imaging::OutOfMemory},
                          Bomb{12000, 12000, imaging::GenericError}, Bomb{2000000, 1, imaging::GenericError},
                          Bomb{0, 10, imaging::GenericError}}) {
        auto file = fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, fixture::ColourPicture(8, 4, 4));
        fixture::SetPngSize(file, b.width, b.height);
        ASSERT_LT(file.size(), 500u);
        EXPECT_EQ(fixture::Decode(imaging::OpenPng, file).open, b.status) << b.width << " x " << b.height;
    }
}

// The check against the compressed size must not refuse what deflate really can hold.
TEST(PngBomb, LargeFlatPictureStillDecodes) {
    Picture flat{2000, 1500, {{10, 20, 30}}, std::vector<uint8_t>(2000 * 1500, 0)};
    const auto file = fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, flat);
    EXPECT_LT(file.size(), 2000u * 1500 * 3 / 500);
    const auto d = fixture::Decode(imaging::OpenPng, file);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(fixture::Matches(d.raster, flat));
}

// Data cut off is damaged_picture_test's; broken data is treated alike: the rows before the
// break stand, and the picture is not refused for it.
TEST(PngDamage, CutHeadersFailAndBrokenDataKeepsTheRowsBefore) {
    const auto good = fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, fixture::ColourPicture(8));
    const std::vector<uint8_t> cutInHeader(good.begin(), good.begin() + 20);
    EXPECT_EQ(fixture::Decode(imaging::OpenPng, cutInHeader).open, imaging::GenericError);

    auto badCrc = good;
    badCrc[29] ^= 0xFF;  // the IHDR CRC
    EXPECT_EQ(fixture::Decode(imaging::OpenPng, badCrc).open, imaging::GenericError);

    auto badData = good;
    badData[good.size() / 2] ^= 0x55;
    const fixture::Decoded broken = fixture::Decode(imaging::OpenPng, badData);
    ASSERT_EQ(broken.decode, imaging::Ok);
    for (int x = 0; x < broken.raster.width; ++x)
        EXPECT_EQ(fixture::PixelAt(broken.raster, x, 0), fixture::ColourPicture(8).At(x, 0));
}

// A large picture wanted small shrinks as it decodes; an interlaced one pass by pass, to the
// same pixels as the picture stored in order (alpha-weighted, the blocks at the edges narrower).
TEST(PngShrink, AnInterlacedPictureShrinksLikeOneInOrder) {
    const Picture picture = fixture::WithAlpha(fixture::ColourPicture(8, 4100, 4100), kAlphas);
    std::vector<imaging::Raster> shrunk;
    for (bool interlaced : {false, true}) {
        std::unique_ptr<imaging::Decoder> decoder;
        const auto png = fixture::MakePng({PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced}, picture);
        ASSERT_EQ(imaging::OpenPng(fixture::Bytes(png), decoder), imaging::Ok);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(100, 74, raster), imaging::Ok);
        EXPECT_EQ(raster.width, 205);  // blocks of 20 x 27
        EXPECT_EQ(raster.height, 152);
        shrunk.push_back(std::move(raster));
    }
    EXPECT_EQ(shrunk[0].pixels, shrunk[1].pixels);
}

}  // namespace
