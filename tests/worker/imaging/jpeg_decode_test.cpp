// JPEG decoding: colour spaces, profiles, orientation, DCT scaling, bounds and damaged files.
#include <gtest/gtest.h>

#include <ctime>
#include <unistd.h>

#include "tests/worker/imaging/support/fixture_icc.h"
#include "tests/worker/imaging/support/fixture_picture.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "tests/worker/imaging/support/peak_memory.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Image.h"

using namespace jpeg_fixture;
using imaging::Status;
using imaging_test::ChildPeakKilobytes;

namespace {

// The quadrant centres of a width by height picture: top-left, top-right, bottom-left, bottom-right.
std::array<std::pair<int, int>, 4> Centres(int width, int height) {
    return {{{width / 4, height / 4},
             {3 * width / 4, height / 4},
             {width / 4, 3 * height / 4},
             {3 * width / 4, 3 * height / 4}}};
}

::testing::AssertionResult Near(fixture::Rgba actual, Sample expected, int tolerance) {
    const int got[3] = {actual.r, actual.g, actual.b};
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure()
                << "got (" << got[0] << "," << got[1] << "," << got[2] << ") expected (" << int(expected[0])
                << "," << int(expected[1]) << "," << int(expected[2]) << ")";
    return ::testing::AssertionSuccess();
}

std::unique_ptr<imaging::Decoder> Open(std::vector<uint8_t> bytes, Status expected = imaging::Ok) {
    std::unique_ptr<imaging::Decoder> decoder;
    EXPECT_EQ(imaging::OpenJpeg(fixture::Bytes(std::move(bytes)), decoder), expected);
    return decoder;
}

// Opens the bytes and decodes them at full size.
fixture::Decoded Full(std::vector<uint8_t> bytes) {
    return fixture::Decode(imaging::OpenJpeg, std::move(bytes));
}

// The bytes with `extra` zero bytes of entropy-coded data before the end-of-image marker.
std::vector<uint8_t> Padded(std::vector<uint8_t> bytes, size_t extra) {
    bytes.insert(bytes.end() - 2, extra, 0);
    return bytes;
}

// Offsets of the scan headers (FF DA) in a file libjpeg wrote.
std::vector<size_t> ScanOffsets(const std::vector<uint8_t>& bytes) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) offsets.push_back(i);
    return offsets;
}

}  // namespace

struct ColourCase {
    const char* name;
    Colour colour;
    bool progressive;
};

class JpegColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(JpegColours, QuadrantsComeOutInTheirColours) {
    JpegSpec spec;
    spec.width = 41;  // awkward sizes, no multiple of 8
    spec.height = 35;
    spec.colour = GetParam().colour;
    spec.progressive = GetParam().progressive;
    const fixture::Decoded d = Full(MakeJpeg(spec));
    ASSERT_EQ(d.open, imaging::Ok);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_FALSE(d.hasAlpha);
    ASSERT_EQ(d.raster.width, 41);
    ASSERT_EQ(d.raster.height, 35);
    ASSERT_EQ(d.raster.channels, 3);
    for (auto [x, y] : Centres(41, 35)) {
        Sample expected = Quadrants(x, y, 41, 35);
        if (spec.colour == Colour::Grey) expected = {expected[0], expected[0], expected[0], 0};
        EXPECT_TRUE(Near(fixture::PixelAt(d.raster, x, y), expected, 12)) << "at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegColours,
                         ::testing::Values(ColourCase{"Baseline", Colour::Rgb, false},
                                           ColourCase{"Progressive", Colour::Rgb, true},
                                           ColourCase{"Grey", Colour::Grey, false},
                                           ColourCase{"AdobeCmyk", Colour::Cmyk, false},
                                           ColourCase{"Ycck", Colour::Ycck, false},
                                           ColourCase{"ProgressiveYcck", Colour::Ycck, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegDecode, PlainCmykIsReadWithoutInversion) {
    JpegSpec spec;
    spec.colour = Colour::Cmyk;
    // No Adobe marker: 0 means no ink.
    spec.pixel = [&](int x, int y) { return QuadrantInks(x, y, spec.width, spec.height, false); };
    std::vector<uint8_t> bytes = MakeJpeg(spec);
    // Drop libjpeg's Adobe marker (APP14) to make the file plain CMYK.
    for (size_t i = 2; i + 4 < bytes.size();) {
        const size_t length = 2 + ((bytes[i + 2] << 8) | bytes[i + 3]);
        if (bytes[i + 1] == 0xEE) {
            bytes.erase(bytes.begin() + long(i), bytes.begin() + long(i + length));
            break;
        }
        i += length;
    }
    const fixture::Decoded d = Full(bytes);
    ASSERT_EQ(d.decode, imaging::Ok);
    for (auto [x, y] : Centres(spec.width, spec.height))
        EXPECT_TRUE(Near(fixture::PixelAt(d.raster, x, y), Quadrants(x, y, spec.width, spec.height), 12));
}

TEST(JpegDecode, EmbeddedProfilesAreConvertedToSrgb) {
    JpegSpec grey;
    grey.pixel = [](int, int) { return Sample{128, 128, 128, 0}; };
    const fixture::Decoded plain = Full(MakeJpeg(grey));
    grey.icc = fixture::LinearRgbProfile();
    const fixture::Decoded linear = Full(MakeJpeg(grey));
    ASSERT_EQ(linear.decode, imaging::Ok);
    EXPECT_TRUE(Near(fixture::PixelAt(plain.raster, 5, 5), {128, 128, 128, 0}, 2));
    EXPECT_TRUE(Near(fixture::PixelAt(linear.raster, 5, 5), {188, 188, 188, 0}, 4));

    JpegSpec cmyk;
    cmyk.colour = Colour::Cmyk;
    cmyk.icc = fixture::SwappedCmykProfile();
    const fixture::Decoded swapped = Full(MakeJpeg(cmyk));
    ASSERT_EQ(swapped.decode, imaging::Ok);
    for (auto [x, y] : Centres(cmyk.width, cmyk.height)) {
        const Sample quadrant = Quadrants(x, y, cmyk.width, cmyk.height);
        const Sample opposite = {uint8_t(255 - quadrant[0]), uint8_t(255 - quadrant[1]),
                                 uint8_t(255 - quadrant[2]), 0};
        EXPECT_TRUE(Near(fixture::PixelAt(swapped.raster, x, y), opposite, 24)) << "at " << x << "," << y;
    }
}

// Which stored corner each EXIF orientation shows at the displayed top-left and top-right.
struct OrientationCase {
    int orientation;
    int topLeft;  // quadrant index: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    int topRight;
};

class JpegOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(JpegOrientation, IsAppliedAtLoad) {
    const auto [orientation, topLeft, topRight] = GetParam();
    JpegSpec spec;  // 48 x 32
    spec.orientation = orientation;
    std::unique_ptr<imaging::Decoder> decoder = Open(MakeJpeg(spec));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Orientation(), orientation);
    imaging::Image image(std::move(decoder));
    const bool swapped = orientation >= 5;
    EXPECT_EQ(image.Width(), swapped ? 32 : 48);
    EXPECT_EQ(image.Height(), swapped ? 48 : 32);
    const imaging::Raster* pixels = nullptr;
    ASSERT_EQ(image.Pixels(image.Width(), image.Height(), pixels), imaging::Ok);
    ASSERT_EQ(pixels->width, image.Width());
    const auto stored = Centres(48, 32);
    const Sample expectedLeft = Quadrants(stored[topLeft].first, stored[topLeft].second, 48, 32);
    const Sample expectedRight = Quadrants(stored[topRight].first, stored[topRight].second, 48, 32);
    EXPECT_TRUE(Near(fixture::PixelAt(*pixels, 2, 2), expectedLeft, 12));
    EXPECT_TRUE(Near(fixture::PixelAt(*pixels, pixels->width - 3, 2), expectedRight, 12));
}

INSTANTIATE_TEST_SUITE_P(AllEight, JpegOrientation,
                         ::testing::Values(OrientationCase{1, 0, 1}, OrientationCase{2, 1, 0},
                                           OrientationCase{3, 3, 2}, OrientationCase{4, 2, 3},
                                           OrientationCase{5, 0, 2}, OrientationCase{6, 2, 0},
                                           OrientationCase{7, 3, 1}, OrientationCase{8, 1, 3}),
                         [](const auto& info) { return std::to_string(info.param.orientation); });

TEST(JpegDecode, ChoosesTheSmallestDctScaleThatCoversTwiceTheSize) {
    JpegSpec spec;
    spec.width = 800;
    spec.height = 600;
    spec.quality = 75;
    const std::vector<uint8_t> bytes = MakeJpeg(spec);
    struct Case {
        int minWidth, minHeight, width, height;
    };
    const Case cases[] = {
        {50, 37, 100, 75},                            // 1/8 is exactly twice as wide
        {1, 1, 100, 75},                              // nothing smaller than 1/8
        {51, 10, 200, 150},                           // one pixel too wide for 1/8
        {50, 38, 200, 150},   {150, 1, 300, 225},     // 3/8
        {250, 165, 500, 375},                         // 5/8
        {500, 330, 800, 600},                         // the display job's box: full size
        {799, 599, 800, 600}, {1000, 900, 800, 600},  // never enlarged by the decoder
    };
    for (const Case& c : cases) {
        std::unique_ptr<imaging::Decoder> decoder = Open(bytes);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(c.minWidth, c.minHeight, raster), imaging::Ok);
        EXPECT_EQ(raster.width, c.width) << c.minWidth << " x " << c.minHeight;
        EXPECT_EQ(raster.height, c.height) << c.minWidth << " x " << c.minHeight;
    }
}

TEST(JpegDecode, OrientedPictureIsScaledBySeenSize) {
    JpegSpec spec;
    spec.width = 800;
    spec.height = 600;
    spec.quality = 75;
    spec.orientation = 6;
    imaging::Image image(Open(MakeJpeg(spec)));
    const imaging::Raster* pixels = nullptr;
    // 37 x 50 as seen is 50 x 37 as stored: the 1/8 scale covers twice that.
    ASSERT_EQ(image.Pixels(37, 50, pixels), imaging::Ok);
    EXPECT_EQ(pixels->width, 75);
    EXPECT_EQ(pixels->height, 100);
}

TEST(JpegBounds, TooManyDecodedPixelsFailBeforeAllocating) {
    JpegSpec spec;
    spec.colour = Colour::Grey;
    spec.width = spec.height = 16;
    // 20000 x 10000 is over the limit at full size; enough data bytes for its blocks.
    auto decoder = Open(Padded(WithFrameSize(MakeJpeg(spec), 20000, 10000), 800000));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Width(), 20000);
    imaging::Raster raster;
    const long peak = ChildPeakKilobytes(
        [&] { _exit(decoder->Decode(20000, 10000, raster) == imaging::OutOfMemory ? 0 : 1); });
    EXPECT_LT(peak, 64 * 1024);
    EXPECT_EQ(decoder->Decode(20000, 10000, raster), imaging::OutOfMemory);
}

class JpegBomb : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(JpegBomb, HeaderClaimingMoreBlocksThanTheDataHoldsIsRefusedFast) {
    const auto [side, progressive] = GetParam();
    JpegSpec spec;
    spec.width = spec.height = 16;
    spec.progressive = progressive;
    const std::vector<uint8_t> bytes = WithFrameSize(MakeJpeg(spec), side, side);
    ASSERT_LT(bytes.size(), 2000u);
    // Processor time, which the parallel suite's load on a shared machine barely changes.
    const std::clock_t start = std::clock();
    std::unique_ptr<imaging::Decoder> decoder;
    const Status status = imaging::OpenJpeg(fixture::Bytes(bytes), decoder);
    EXPECT_NE(status, imaging::Ok);
    EXPECT_FALSE(decoder);
    EXPECT_LT(std::clock() - start, CLOCKS_PER_SEC / 5);
    const long peak = ChildPeakKilobytes([&] {
        std::unique_ptr<imaging::Decoder> d;
        imaging::OpenJpeg(fixture::Bytes(bytes), d);
    });
    EXPECT_LT(peak, 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegBomb,
                         ::testing::Combine(::testing::Values(32768, 65500), ::testing::Bool()),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) +
                                 (std::get<1>(info.param) ? "Progressive" : "Baseline");
                         });

TEST(JpegBounds, ProgressiveFileOfMoreThanAHundredScansIsRefused) {
    JpegSpec spec;
    spec.progressive = true;
    const std::vector<uint8_t> bytes = MakeJpeg(spec);
    const std::vector<size_t> scans = ScanOffsets(bytes);
    ASSERT_GT(scans.size(), 2u);
    // The last scan (a refinement) repeated: libjpeg reads such files, and each repeat
    // costs a pass over the whole picture.
    const std::vector<uint8_t> last(bytes.begin() + long(scans.back()), bytes.end() - 2);
    auto withScans = [&](size_t total) {
        std::vector<uint8_t> file(bytes.begin(), bytes.end() - 2);
        for (size_t i = scans.size(); i < total; ++i) file.insert(file.end(), last.begin(), last.end());
        file.push_back(0xFF);
        file.push_back(0xD9);
        return file;
    };
    EXPECT_TRUE(Open(withScans(100)));
    Open(withScans(101), imaging::GenericError);
}

// Data cut off is damaged_picture_test's; garbled data gives no pixels at all.
TEST(JpegDamage, GarbledFilesGiveNoPartialPixels) {
    JpegSpec spec;
    spec.width = 64;
    spec.height = 64;
    const std::vector<uint8_t> good = MakeJpeg(spec);
    auto withComment = [&](uint8_t length) {
        std::vector<uint8_t> bytes = good;
        const uint8_t comment[] = {0xFF, 0xFE, 0x00, length};
        bytes.insert(bytes.begin() + 2, std::begin(comment), std::end(comment));
        return bytes;
    };
    // libjpeg steps over such a comment; what follows it is read as it stands.
    const fixture::Decoded whole = Full(good);
    for (uint8_t length : {0, 1}) {
        const fixture::Decoded d = Full(withComment(length));
        ASSERT_EQ(d.decode, imaging::Ok) << int(length);
        EXPECT_EQ(d.raster.pixels, whole.raster.pixels) << int(length);
    }

    const size_t dataStart = ScanOffsets(good).front() + 20;
    std::vector<uint8_t> scrambled = good;
    for (size_t i = dataStart; i < scrambled.size() - 2; i += 7)
        scrambled[i] = 0xFF;  // markers amid the data
    const fixture::Decoded d = Full(scrambled);
    EXPECT_EQ(d.open, imaging::Ok);  // the header is whole
    EXPECT_NE(d.decode, imaging::Ok);
    EXPECT_TRUE(d.raster.pixels.empty());
}

TEST(JpegDecode, OtherBytesAreNotJpeg) {
    Open({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}, imaging::UnknownImageFormat);
    Open({0xFF, 0xD8}, imaging::UnknownImageFormat);
}
