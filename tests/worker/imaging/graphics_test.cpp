// cGraphics over the library's surfaces: drawing onto itself, scaled draws, failures.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_picture.h"
#include "tests/worker/imaging/support/imaging_handles.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/cBitmap.h"
#include "worker/imaging/cGraphics.h"

using namespace jpeg_fixture;
using imaging_test::PixelsOf;

TEST(GraphicsSelfDraw, OpaquePictureIsLeftUndecoded) {
    TempFolder folder;
    JpegSpec spec;
    WriteFile(folder / "a.jpg", MakeJpeg(spec));
    cBitmap picture;
    ASSERT_EQ(picture.LoadFromFile(folder / "a.jpg"), imaging::Ok);
    cGraphics surface;
    ASSERT_EQ(surface.GetGraphicsContext(picture.Handle()), imaging::Ok);
    EXPECT_EQ(surface.DrawImageI(picture.Handle(), 0, 0), imaging::Ok);
    EXPECT_FALSE(imaging_test::IsDecoded(picture.Handle()));
}

TEST(GraphicsSelfDraw, PictureWithAlphaIsCompositedOverItself) {
    cBitmap picture;
    ASSERT_EQ(picture.CreateFromScan0(5, 3, 0, imaging::PixelFormat32bppARGB, nullptr), imaging::Ok);
    imaging::Raster& pixels = PixelsOf(picture.Handle());
    for (size_t i = 0; i < pixels.pixels.size(); i += 4) {
        const uint8_t p[4] = {200, 100, 50, 128};
        std::copy(p, p + 4, &pixels.pixels[i]);
    }
    cGraphics surface;
    ASSERT_EQ(surface.GetGraphicsContext(picture.Handle()), imaging::Ok);
    ASSERT_EQ(surface.DrawImageI(picture.Handle(), 0, 0), imaging::Ok);
    // a + a(1 - a): half covered over half covered is three quarters covered.
    const fixture::Rgba p = fixture::PixelAt(PixelsOf(picture.Handle()), 4, 2);
    EXPECT_NEAR(p.a, 192, 1);
    EXPECT_NEAR(p.r, 200, 1);
    EXPECT_NEAR(p.g, 100, 1);
    EXPECT_NEAR(p.b, 50, 1);
}

// Drawn whole at its size onto a new picture, an opaque one is not held twice: its decoded
// pixels change hands, or with none decoded the new picture shares its decoder and is encoded
// from the decoder's rows as they come. Either way pictures and files are the same.
TEST(GraphicsDraw, OpaquePictureAtItsOwnSizeIsNotHeldTwice) {
    TempFolder folder;
    JpegSpec spec;  // 48 x 32
    WriteFile(folder / "a.jpg", MakeJpeg(spec));
    cBitmap source;
    ASSERT_EQ(source.LoadFromFile(folder / "a.jpg"), imaging::Ok);
    const imaging::Raster whole = PixelsOf(source.Handle());  // the first target takes these
    cBitmap targets[2];
    std::vector<uint8_t> files[2];
    cGraphics surface;
    for (int i = 0; i < 2; ++i) {
        cBitmap& target = targets[i];
        ASSERT_EQ(target.CreateFromScan0(48, 32, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
        ASSERT_EQ(surface.GetGraphicsContext(target.Handle()), imaging::Ok);
        ASSERT_EQ(surface.DrawImageRectI(source.Handle(), 0, 0, 48, 32), imaging::Ok);
        EXPECT_FALSE(imaging_test::IsDecoded(source.Handle()));
        ASSERT_GT(target.SaveToByteArray(files[i], target.EncoderClsid(0), nullptr), 0);
        EXPECT_EQ(imaging_test::IsDecoded(target.Handle()), i == 0) << i;
        EXPECT_EQ(PixelsOf(target.Handle()).pixels, whole.pixels) << i;
    }
    EXPECT_EQ(files[0], files[1]);
}

// Drawn smaller, a JPEG is decoded at the DCT scale the target needs and its rows go straight
// to the resampler, so the decoded picture is never held; drawn from that decode held, the
// pixels are the same but for rounding.
TEST(GraphicsDraw, JpegIsDecodedOnlyAsLargeAsTheTargetNeeds) {
    TempFolder folder;
    JpegSpec spec;
    spec.width = 800;
    spec.height = 600;
    spec.quality = 80;
    WriteFile(folder / "big.jpg", MakeJpeg(spec));
    cBitmap source, streamed, held;
    ASSERT_EQ(source.LoadFromFile(folder / "big.jpg"), imaging::Ok);
    cGraphics surface;
    for (cBitmap* target : {&streamed, &held}) {
        ASSERT_EQ(target->CreateFromScan0(41, 35, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
        ASSERT_EQ(surface.GetGraphicsContext(target->Handle()), imaging::Ok);
        ASSERT_EQ(surface.SetInterpolationMode(imaging::InterpolationModeHighQualityBilinear), imaging::Ok);
        if (target == &held) {
            ASSERT_EQ(source.DecodeFor(41, 35), imaging::Ok);
            EXPECT_EQ(imaging_test::DecodedSize(source.Handle()), (std::pair{100, 75}));
        }
        ASSERT_EQ(surface.DrawImageRectI(source.Handle(), 0, 0, 41, 35), imaging::Ok);
        if (target == &streamed) {
            EXPECT_FALSE(imaging_test::IsDecoded(source.Handle()));
        }
    }
    const imaging::Raster& out = PixelsOf(streamed.Handle());
    // The rows go as the decoder's YCbCr planes, the held picture as RGB rounded.
    EXPECT_LE(fixture::LargestDifference(out, PixelsOf(held.Handle())), 1);
    const std::pair<int, int> corners[] = {{1, 1}, {39, 1}, {1, 33}, {39, 33}};
    for (auto [x, y] : corners) {
        const Sample expected = Quadrants(x * 800 / 41, y * 600 / 35, 800, 600);
        const fixture::Rgba got = fixture::PixelAt(out, x, y);
        EXPECT_NEAR(got.r, expected[0], 12);
        EXPECT_NEAR(got.g, expected[1], 12);
        EXPECT_NEAR(got.b, expected[2], 12);
    }
}

// Whatever planes the decoder gives (grey, YCbCr from a progressive or a restarted file, a
// file cut off) draw as the held RGB decode draws, but for rounding.
TEST(GraphicsDraw, JpegPlanesDrawAsTheirRgb) {
    struct Case {
        Colour colour;
        bool progressive;
        int restartRows;
        double kept;  // of the file's bytes
    };
    const Case cases[] = {{Colour::Grey, false, 0, 1},
                          {Colour::Rgb, true, 0, 1},
                          {Colour::Rgb, false, 2, 1},
                          {Colour::Rgb, false, 0, 0.6},
                          {Colour::Grey, true, 0, 0.7}};
    for (const Case& c : cases) {
        TempFolder folder;
        JpegSpec spec;
        spec.width = 803;
        spec.height = 597;
        spec.quality = 85;
        spec.colour = c.colour;
        spec.progressive = c.progressive;
        spec.restartRows = c.restartRows;
        spec.pixel = [&](int x, int y) {
            const uint8_t v = uint8_t(128 + 90 * std::sin(x * 0.05 + y * 0.03));
            return Sample{v, uint8_t(x * 255 / 803), uint8_t(y * 255 / 597), 0};
        };
        std::vector<uint8_t> bytes = MakeJpeg(spec);
        bytes.resize(size_t(double(bytes.size()) * c.kept));
        WriteFile(folder / "in.jpg", bytes);
        cBitmap source, streamed, held;
        ASSERT_EQ(source.LoadFromFile(folder / "in.jpg"), imaging::Ok);
        cGraphics surface;
        for (cBitmap* target : {&streamed, &held}) {
            ASSERT_EQ(target->CreateFromScan0(97, 71, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
            ASSERT_EQ(surface.GetGraphicsContext(target->Handle()), imaging::Ok);
            ASSERT_EQ(surface.SetInterpolationMode(imaging::InterpolationModeHighQualityBilinear),
                      imaging::Ok);
            if (target == &held) {
                ASSERT_EQ(source.DecodeFor(97, 71), imaging::Ok);
            }
            ASSERT_EQ(surface.DrawImageRectI(source.Handle(), 0, 0, 97, 71), imaging::Ok);
        }
        const imaging::Raster &out = PixelsOf(streamed.Handle()), &want = PixelsOf(held.Handle());
        EXPECT_LE(fixture::LargestDifference(out, want), 1) << int(c.colour) << c.progressive << c.kept;
        // A grey picture comes out grey, and a cut one grey below what it holds.
        const fixture::Rgba bottom = fixture::PixelAt(out, 48, 70);
        if (c.colour == Colour::Grey || c.kept < 1) {
            EXPECT_EQ(bottom.r, bottom.b) << int(c.colour) << c.kept;
        }
    }
}

TEST(GraphicsDraw, FailuresAreStatuses) {
    cBitmap picture;
    ASSERT_EQ(picture.CreateFromScan0(4, 4, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
    cGraphics surface;
    EXPECT_EQ(surface.DrawImageI(picture.Handle(), 0, 0), imaging::InvalidParameter);  // no surface yet
    EXPECT_EQ(surface.CurErr(), imaging::InvalidParameter);
    EXPECT_EQ(surface.GetGraphicsContext(0), imaging::InvalidParameter);
    ASSERT_EQ(surface.GetGraphicsContext(picture.Handle()), imaging::Ok);
    EXPECT_EQ(surface.CurErr(), imaging::Ok);
    EXPECT_EQ(surface.SetInterpolationMode(99), imaging::InvalidParameter);
    EXPECT_EQ(surface.DrawImageRectI(picture.Handle(), 0, 0, 0, 4), imaging::InvalidParameter);
    EXPECT_EQ(surface.DrawImageI(0, 0, 0), imaging::InvalidParameter);
    EXPECT_EQ(surface.ResetTransform(), imaging::Ok);
    for (int32_t status : {surface.RotateTransform(90, 0), surface.TranslateTransform(1, 1, 0),
                           surface.GetDC(), surface.CreateFromHDC(1), surface.CreateFromHWND(1)})
        EXPECT_EQ(status, imaging::NotImplemented);
    EXPECT_EQ(cGraphics::GdiErrorString(21), "Unknown GDI+ Error");

    imaging::ImageHandle made = 0;
    EXPECT_EQ(surface.CreateFromGraphics(6, 7, made), imaging::Ok);
    float w = 0, h = 0;
    EXPECT_EQ(imaging::GetImageDimension(made, w, h), imaging::Ok);
    EXPECT_EQ((std::pair{w, h}), (std::pair{6.0f, 7.0f}));
    imaging::DisposeImage(made);

    // Drawing an image released meanwhile fails instead of reaching freed memory.
    cBitmap gone;
    ASSERT_EQ(gone.CreateFromScan0(2, 2, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
    const imaging::ImageHandle stale = gone.Handle();
    gone.Dispose();
    EXPECT_EQ(surface.DrawImageI(stale, 0, 0), imaging::InvalidParameter);
    surface.Dispose();
    surface.Dispose();
    EXPECT_EQ(surface.Handle(), 0u);
}

TEST(GraphicsDraw, ThumbnailOfAPicture) {
    cBitmap picture, thumb;
    ASSERT_EQ(picture.CreateFromScan0(40, 30, 0, imaging::PixelFormat24bppRGB, nullptr), imaging::Ok);
    ASSERT_EQ(thumb.CreateThumbFromImage(8, 6, picture.Handle()), imaging::Ok);
    EXPECT_EQ((std::pair{thumb.Width(), thumb.Height()}), (std::pair{8, 6}));
    EXPECT_EQ(fixture::PixelAt(PixelsOf(thumb.Handle()), 3, 3), (fixture::Rgba{0, 0, 0, 255}));
}
