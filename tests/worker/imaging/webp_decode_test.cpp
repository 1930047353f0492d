// WebP: lossy, lossless, alpha, an embedded profile and the first frame of an animation;
// damaged files fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "tests/worker/imaging/support/fixture_exif.h"
#include "tests/worker/imaging/support/fixture_icc.h"
#include "tests/worker/imaging/support/fixture_webp.h"

namespace {

using fixture::Picture;
using fixture::Rgba;

const std::vector<uint8_t> kAlphas = {255, 128, 0, 64, 255, 200};

struct Case {
    std::string name;
    Picture picture;
    bool lossless, alpha;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
    return {
        {"LosslessRgb", fixture::ColourPicture(8), true, false},
        {"LosslessRgba", fixture::WithAlpha(fixture::ColourPicture(8), kAlphas), true, true},
        {"LossyRgb", fixture::BlockPicture(), false, false},
        {"LossyRgba", fixture::WithAlpha(fixture::BlockPicture(), kAlphas), false, true},
    };
}

class WebpKind : public testing::TestWithParam<Case> {};

TEST_P(WebpKind, DecodesToThePicture) {
    const Case& c = GetParam();
    const auto d = fixture::Decode(imaging::OpenWebp, fixture::MakeWebp(c.picture, c.lossless, c.alpha));
    ASSERT_EQ(d.open, imaging::Ok);
    EXPECT_EQ(d.width, c.picture.width);
    EXPECT_EQ(d.height, c.picture.height);
    EXPECT_EQ(d.hasAlpha, c.alpha);
    ASSERT_EQ(d.decode, imaging::Ok);
    ASSERT_EQ(d.raster.channels, c.alpha ? 4 : 3);
    if (c.lossless) {
        EXPECT_TRUE(fixture::Matches(d.raster, c.picture));
        return;
    }
    EXPECT_LT(fixture::MeanError(d.raster, c.picture), 10.0);
    for (int y = 0; y < c.picture.height && c.alpha; ++y) {
        for (int x = 0; x < c.picture.width; ++x)
            ASSERT_EQ(fixture::PixelAt(d.raster, x, y).a, c.picture.At(x, y).a);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WebpKind, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(WebpColour, EmbeddedProfileIsConverted) {
    const Picture picture = fixture::GreyPicture(16);
    const auto simple = fixture::MakeWebp(picture, true, false);
    const auto profile = fixture::LinearRgbProfile();
    const auto plain = fixture::Decode(imaging::OpenWebp, simple);
    const auto converted = fixture::Decode(
        imaging::OpenWebp, fixture::WithMetadata(simple, picture.width, picture.height, profile, {}));
    ASSERT_EQ(converted.decode, imaging::Ok);
    imaging::Raster expected = plain.raster;
    imaging::ConvertToSrgb(profile.data(), profile.size(), expected);
    EXPECT_EQ(converted.raster.pixels, expected.pixels);
    EXPECT_NE(converted.raster.pixels, plain.raster.pixels);
}

TEST(WebpExif, OrientationComesFromTheExifChunk) {
    const Picture picture = fixture::ColourPicture(8);
    const auto simple = fixture::MakeWebp(picture, true, false);
    struct Case {
        std::vector<uint8_t> exif;
        int orientation;
    };
    for (const Case& c :
         {Case{fixture::TiffWithOrientation(5, false), 5}, Case{fixture::TiffWithOrientation(3, true), 3},
          Case{fixture::ExifWithOrientation(8, true), 8}, Case{fixture::TiffWithOrientation(0, false), 1},
          Case{{1, 2, 3}, 1}}) {
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(
            imaging::OpenWebp(fixture::Bytes(fixture::WithMetadata(simple, 35, 39, {}, c.exif)), decoder),
            imaging::Ok);
        EXPECT_EQ(decoder->Orientation(), c.orientation);
        EXPECT_EQ(decoder->Width(), 35);
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(0, 0, raster), imaging::Ok);
        EXPECT_TRUE(fixture::Matches(raster, picture));
    }
}

// The first frame sits at its place on a transparent canvas; what lies past the edge is cut.
TEST(WebpAnimation, FirstFrameOnItsCanvas) {
    struct Placement {
        int canvasWidth, canvasHeight, left, top;
    };
    const Picture frame = fixture::WithAlpha(fixture::ColourPicture(8), kAlphas);
    const auto still = fixture::MakeWebp(frame, true, true);
    for (const Placement& p : {Placement{50, 50, 4, 6}, Placement{35, 39, 0, 0}, Placement{20, 24, 6, 2},
                               Placement{30, 30, 40, 0}}) {
        const auto d = fixture::Decode(imaging::OpenWebp,
                                       fixture::AsAnimation(still, p.canvasWidth, p.canvasHeight, p.left,
                                                            p.top, frame.width, frame.height));
        ASSERT_EQ(d.decode, imaging::Ok) << p.left << ", " << p.top;
        ASSERT_EQ(d.raster.width, p.canvasWidth);
        ASSERT_EQ(d.raster.channels, 4);
        for (int y = 0; y < p.canvasHeight; ++y) {
            for (int x = 0; x < p.canvasWidth; ++x) {
                const int fx = x - p.left, fy = y - p.top;
                const bool inside = fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height;
                const Rgba want = inside ? frame.At(fx, fy) : Rgba{0, 0, 0, 0};
                ASSERT_EQ(fixture::PixelAt(d.raster, x, y), want)
                    << "at (" << x << ", " << y << ") of a frame at " << p.left << ", " << p.top;
            }
        }
    }
}

TEST(WebpAnimation, LossyFrameWithAlphaDecodes) {
    const Picture frame = fixture::WithAlpha(fixture::BlockPicture(), kAlphas);
    const auto still = fixture::MakeWebp(frame, false, true);
    const auto d = fixture::Decode(imaging::OpenWebp,
                                   fixture::AsAnimation(still, 60, 50, 2, 4, frame.width, frame.height));
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_EQ(fixture::PixelAt(d.raster, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(fixture::PixelAt(d.raster, 2 + 9, 4 + 1).a, frame.At(9, 1).a);
}

TEST(WebpDamage, CutOrFalseFilesFailCleanly) {
    const auto good = fixture::MakeWebp(fixture::ColourPicture(8), true, false);
    const auto cut = fixture::Decode(imaging::OpenWebp,
                                     std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
    EXPECT_NE(cut.open == imaging::Ok ? cut.decode : cut.open, imaging::Ok);
    EXPECT_TRUE(cut.raster.pixels.empty());

    auto riffOnly = good;
    riffOnly.resize(12);
    EXPECT_EQ(fixture::Decode(imaging::OpenWebp, riffOnly).open, imaging::GenericError);

    auto wave = good;
    std::copy_n("WAVE", 4, wave.begin() + 8);
    EXPECT_EQ(fixture::Decode(imaging::OpenWebp, wave).open, imaging::UnknownImageFormat);
    EXPECT_EQ(fixture::Decode(imaging::OpenWebp, {'R', 'I', 'F', 'F'}).open, imaging::UnknownImageFormat);
}

TEST(WebpDamage, HugeCanvasIsRefused) {
    const auto still = fixture::MakeWebp(fixture::ColourPicture(8), true, false);
    const auto huge = fixture::AsAnimation(still, 16384, 16384, 0, 0, 35, 39);
    EXPECT_EQ(fixture::Decode(imaging::OpenWebp, huge).open, imaging::OutOfMemory);
}

TEST(WebpDamage, AnimationWithoutAFrameFails) {
    auto animation =
        fixture::AsAnimation(fixture::MakeWebp(fixture::ColourPicture(8), true, false), 35, 39, 0, 0, 35, 39);
    const std::string_view frame = "ANMF";
    std::copy_n("XXXX", 4, std::search(animation.begin(), animation.end(), frame.begin(), frame.end()));
    const auto d = fixture::Decode(imaging::OpenWebp, animation);
    EXPECT_NE(d.open == imaging::Ok ? d.decode : d.open, imaging::Ok);
}

}  // namespace
