// GIF: the first frame on its logical screen, with transparency, interlacing and colour
// maps; hostile files fail cleanly or decode what they hold.
#include <gtest/gtest.h>

#include <string>

#include "tests/worker/imaging/support/fixture_gif.h"

namespace {

using fixture::GifFrame;
using fixture::Picture;
using fixture::Rgba;

struct Case {
    std::string name;
    int screenWidth, screenHeight;
    GifFrame frame;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"Plain", 35, 39, {}},
    {"Interlaced", 35, 39, {0, 0, true}},
    {"LocalColourMap", 35, 39, {0, 0, false, true}},
    {"TransparentIndex", 35, 39, {0, 0, false, false, 2}},
    {"FrameInsideTheScreen", 50, 60, {5, 7}},
    {"FramePastTheScreenIsClipped", 20, 25, {3, 2, true}},
    {"FrameLargerThanTheScreen", 20, 20, {}},
    {"InterlacedLocalTransparentOffset", 40, 44, {4, 3, true, true, 5}},
    {"ScreenOfNoSizeTakesTheFrame", 0, 0, {6, 6}},
};

// What the screen should show: the frame's pixels where it lies, transparent elsewhere
// and where its transparent index is.
Picture Expected(const Picture& frame, const Case& c) {
    const bool screen = c.screenWidth > 0;
    const int left = screen ? c.frame.left : 0, top = screen ? c.frame.top : 0;
    Picture p{
        screen ? c.screenWidth : frame.width, screen ? c.screenHeight : frame.height, frame.palette, {}};
    const auto none = uint8_t(p.palette.size());
    p.palette.push_back({0, 0, 0, 0});
    p.index.assign(size_t(p.width) * p.height, none);
    for (int y = 0; y < frame.height && y + top < p.height; ++y) {
        for (int x = 0; x < frame.width && x + left < p.width; ++x) {
            const uint8_t index = frame.IndexAt(x, y);
            p.index[size_t(y + top) * p.width + x + left] = index == c.frame.transparent ? none : index;
        }
    }
    return p;
}

class GifLayout : public testing::TestWithParam<Case> {};

TEST_P(GifLayout, ComposesTheFirstFrame) {
    const Case& c = GetParam();
    const Picture frame = fixture::ColourPicture(8);
    const Picture expected = Expected(frame, c);
    const bool alpha =
        std::any_of(expected.index.begin(), expected.index.end(), [&](uint8_t i) { return i == 8; }) ||
        c.frame.transparent >= 0;
    const auto d =
        fixture::Decode(imaging::OpenGif, fixture::MakeGif(frame, c.screenWidth, c.screenHeight, c.frame));
    ASSERT_EQ(d.open, imaging::Ok);
    EXPECT_EQ(d.width, expected.width);
    EXPECT_EQ(d.height, expected.height);
    EXPECT_EQ(d.hasAlpha, alpha);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(d.raster.channels, alpha ? 4 : 3);
    EXPECT_TRUE(fixture::Matches(d.raster, expected));
}

INSTANTIATE_TEST_SUITE_P(Frames, GifLayout, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

const std::vector<Rgba> kRedGreen = {{255, 0, 0}, {0, 255, 0}};

std::vector<uint8_t> RedGreenImage(std::vector<uint8_t> gif) {
    fixture::AppendGifImage(gif, 4, 1, 8, fixture::LiteralLzw({0, 1, 1, 0}));
    gif.push_back(0x3B);
    return gif;
}

// Extensions are read one at a time and not kept: a flood of them costs time in
// proportion to the file and no memory.
// A large screen wanted small is shrunk as it decodes; an interlaced frame shrinks to the
// same pixels as the frame stored in order.
TEST(GifShrink, AnInterlacedFrameShrinksLikeOneInOrder) {
    const fixture::Picture picture = fixture::ColourPicture(8);
    std::vector<imaging::Raster> shrunk;
    for (bool interlaced : {false, true}) {
        std::unique_ptr<imaging::Decoder> decoder;
        const auto gif = fixture::MakeGif(picture, 5000, 4000, {300, 200, interlaced});
        ASSERT_EQ(imaging::OpenGif(fixture::Bytes(gif), decoder), imaging::Ok);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(100, 74, raster), imaging::Ok);
        EXPECT_EQ(raster.width, 200);  // blocks of 25 x 27
        EXPECT_EQ(raster.height, 149);
        shrunk.push_back(std::move(raster));
    }
    EXPECT_EQ(shrunk[0].pixels, shrunk[1].pixels);
    // The frame's block holds its colours, partly transparent where it meets the screen.
    EXPECT_GT(fixture::PixelAt(shrunk[0], 12, 7).a, 0);
    EXPECT_EQ(fixture::PixelAt(shrunk[0], 0, 0).a, 0);
}

TEST(GifHostile, ExtensionFloodBeforeTheImageDecodes) {
    auto gif = fixture::GifScreen(4, 1, kRedGreen);
    for (int i = 0; i < 200000; ++i) gif.insert(gif.end(), {0x21, 0xFE, 1, 'x', 0});
    const auto d = fixture::Decode(imaging::OpenGif, RedGreenImage(gif));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(fixture::PixelAt(d.raster, 1, 0), kRedGreen[1]);
    EXPECT_EQ(fixture::PixelAt(d.raster, 3, 0), kRedGreen[0]);
}

TEST(GifHostile, ExtensionsWithoutAnImageFail) {
    auto gif = fixture::GifScreen(4, 1, kRedGreen);
    for (int i = 0; i < 1000; ++i) gif.insert(gif.end(), {0x21, 0xFE, 1, 'x', 0});
    auto ended = gif;
    ended.push_back(0x3B);
    EXPECT_EQ(fixture::Decode(imaging::OpenGif, ended).open, imaging::GenericError);
    EXPECT_EQ(fixture::Decode(imaging::OpenGif, gif).open, imaging::GenericError);
}

// Codes wider than the colour map are legal LZW; the pixels they name are black.
TEST(GifHostile, IndexPastTheColourMapIsBlack) {
    auto gif = fixture::GifScreen(4, 1, kRedGreen);
    fixture::AppendGifImage(gif, 4, 1, 8, fixture::LiteralLzw({0, 2, 200, 1}));
    const auto d = fixture::Decode(imaging::OpenGif, gif);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(fixture::PixelAt(d.raster, 0, 0), kRedGreen[0]);
    EXPECT_EQ(fixture::PixelAt(d.raster, 1, 0), Rgba{});
    EXPECT_EQ(fixture::PixelAt(d.raster, 2, 0), Rgba{});
    EXPECT_EQ(fixture::PixelAt(d.raster, 3, 0), kRedGreen[1]);
}

TEST(GifHostile, FileWithoutAnyColourMapDecodesBlack) {
    auto gif = fixture::GifScreen(4, 1, {});
    const auto d = fixture::Decode(imaging::OpenGif, RedGreenImage(gif));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(d.raster.pixels, imaging::HeldBytes(12, 0));
}

TEST(GifHostile, CodeOutOfRangeFails) {
    auto gif = fixture::GifScreen(4, 1, kRedGreen);
    fixture::AppendGifImage(gif, 4, 1, 8, fixture::PackCodes({256, 300, 1, 257}, 9));
    const auto d = fixture::Decode(imaging::OpenGif, gif);
    ASSERT_EQ(d.open, imaging::Ok);
    EXPECT_EQ(d.decode, imaging::GenericError);
    EXPECT_TRUE(d.raster.pixels.empty());
}

TEST(GifHostile, CutFileFails) {
    const auto good = fixture::MakeGif(fixture::ColourPicture(8), 35, 39, {});
    const auto d =
        fixture::Decode(imaging::OpenGif, std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
    EXPECT_NE(d.open == imaging::Ok ? d.decode : d.open, imaging::Ok);
    EXPECT_EQ(fixture::Decode(imaging::OpenGif, std::vector<uint8_t>(good.begin(), good.begin() + 12)).open,
              imaging::GenericError);
}

TEST(GifHostile, HugeScreenOrFrameIsRefused) {
    auto hugeScreen = fixture::GifScreen(65535, 65535, kRedGreen);
    EXPECT_EQ(fixture::Decode(imaging::OpenGif, RedGreenImage(hugeScreen)).open, imaging::OutOfMemory);

    auto hugeFrame = fixture::GifScreen(4, 1, kRedGreen);
    fixture::AppendGifImage(hugeFrame, 65535, 65535, 8, fixture::LiteralLzw({0, 1}));
    EXPECT_EQ(fixture::Decode(imaging::OpenGif, hugeFrame).open, imaging::OutOfMemory);
}

TEST(GifHostile, OtherSignaturesAreNotGif) {
    for (const char* signature : {"GIF90a", "GIF8", "gif89a", "\x89PNG\r\n"}) {
        std::vector<uint8_t> bytes(signature, signature + std::char_traits<char>::length(signature));
        bytes.resize(40, 0);
        EXPECT_EQ(fixture::Decode(imaging::OpenGif, bytes).open, imaging::UnknownImageFormat) << signature;
    }
}

}  // namespace
