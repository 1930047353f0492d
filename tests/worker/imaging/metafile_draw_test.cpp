// Metafiles drawn by the renderer module: the scene's parts where they belong at the size asked
// for, sharp when larger than the nominal size, and damaged files drawn as far as they go.
#include <gtest/gtest.h>

#include <functional>

#include "tests/worker/imaging/support/metafile_drawn.h"

namespace {

using fixture::ColourRef;
using fixture::Drawn;
using fixture::Near;
using fixture::Rgba;

constexpr auto& Draw = fixture::DrawMetafile;

// The pixel at a point of the scene's own 200 x 150 coordinates.
Rgba At(const imaging::Raster& raster, double x, double y) {
    return fixture::PixelOfDrawing(raster, x, y, fixture::kSceneWidth, fixture::kSceneHeight);
}

constexpr Rgba kRed{255, 0, 0}, kBlue{0, 0, 255}, kClear{0, 0, 0, 0};

struct Format {
    std::string name;
    std::function<std::vector<uint8_t>()> scene;
};
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

const Format kFormats[] = {
    {"Emf", [] { return fixture::SceneEmf().Finish(); }},
    {"EmfPlusOnly", [] { return fixture::SceneEmfPlus().Finish(); }},
    {"WmfPlaceableTwips", [] { return fixture::SceneWmf(1440).Finish(); }},
    {"WmfWindowOnly", [] { return fixture::SceneWmf(0).Finish(); }},
};

class MetafileScene : public testing::TestWithParam<Format> {};

TEST_P(MetafileScene, HasEveryPartAtEverySize) {
    for (const auto& [w, h] : {std::pair{200, 150}, {600, 450}, {100, 74}, {300, 100}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const Drawn d = Draw(GetParam().scene(), w, h);
        ASSERT_EQ(d.open, imaging::Ok);
        ASSERT_EQ(d.decode, imaging::Ok);
        ASSERT_EQ(d.raster.width, w);
        ASSERT_EQ(d.raster.height, h);
        ASSERT_EQ(d.raster.channels, 4);
        EXPECT_TRUE(Near(At(d.raster, 50, 35), kRed));
        EXPECT_TRUE(Near(At(d.raster, 150, 25), kBlue));
        EXPECT_TRUE(Near(At(d.raster, 5, 5), kClear));  // left undrawn: transparent
        EXPECT_TRUE(Near(At(d.raster, 100, 80), kClear));
        // The bitmap fills its rectangle, stretched, and shows each of its colours (the
        // renderers filter it differently, so no cell is asked for exact colours).
        EXPECT_GT(At(d.raster, 112, 92).a, 200);
        EXPECT_GT(At(d.raster, 188, 138).a, 200);
        EXPECT_TRUE(Near(At(d.raster, 196, 115), kClear));
        for (uint32_t rgb : fixture::SceneBitmap()) {
            const Rgba want{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
            bool seen = false;
            for (double y = 91; y < 140 && !seen; y += 0.5)
                for (double x = 111; x < 190 && !seen; x += 0.5) seen = Near(At(d.raster, x, y), want, 60);
            EXPECT_TRUE(seen) << std::hex << rgb;
        }
        // The line, 4 pixels wide: both of its middle rows at x = 50 (y = 128.9 on its axis),
        // where it covers two pixels or more.
        if (w >= fixture::kSceneWidth) {
            EXPECT_TRUE(Near(At(d.raster, 50, 128), Rgba{0, 160, 0}, 60));
            EXPECT_TRUE(Near(At(d.raster, 50, 130), Rgba{0, 160, 0}, 60));
        }
        // The text: dark opaque strokes inside its box, and nothing opaque above it.
        int ink = 0;
        for (double y = 72; y < 100; y += 0.5)
            for (double x = 20; x < 60; x += 0.5) ink += At(d.raster, x, y).a > 200;
        EXPECT_GT(ink, 200);
    }
}

// Drawn at three times the nominal size, an edge is as sharp as at the nominal size: a picture
// drawn small and enlarged would spread it over several pixels.
TEST_P(MetafileScene, EdgesStaySharpWhenLarger) {
    const Drawn d = Draw(GetParam().scene(), 600, 450);
    ASSERT_EQ(d.decode, imaging::Ok);
    // The red rectangle's left edge lies at x = 30 on the row through its middle.
    int ramp = 0;
    for (int x = 20; x < 40; ++x) {
        const uint8_t a = fixture::PixelAt(d.raster, x, 105).a;
        ramp += a > 16 && a < 240;
    }
    EXPECT_LE(ramp, 2);
    EXPECT_TRUE(Near(fixture::PixelAt(d.raster, 27, 105), kClear, 16));
    EXPECT_TRUE(Near(fixture::PixelAt(d.raster, 33, 105), kRed, 16));
}

// The triangle's slanted side is smoothed: pixels it crosses are partly covered.
TEST_P(MetafileScene, SlantedEdgesAreSmoothed) {
    const Drawn d = Draw(GetParam().scene(), 200, 150);
    ASSERT_EQ(d.decode, imaging::Ok);
    int partial = 0;
    for (int y = 15; y < 60; ++y)
        for (int x = 110; x < 150; ++x) {
            const uint8_t a = fixture::PixelAt(d.raster, x, y).a;
            partial += a > 32 && a < 224;
        }
    EXPECT_GT(partial, 20);
}

INSTANTIATE_TEST_SUITE_P(Formats, MetafileScene, testing::ValuesIn(kFormats),
                         [](const auto& info) { return info.param.name; });

// A damaged file, or one past the bounds, is drawn up to the record where that starts.
TEST(MetafileDamage, DrawsTheRecordsBeforeIt) {
    const auto redThenBlue = [](auto metafile, auto&& between) {
        metafile.SolidBrush(ColourRef(255, 0, 0)).Rectangle(10, 10, 90, 60);
        between(metafile);
        metafile.SolidBrush(ColourRef(0, 0, 255)).Rectangle(110, 10, 190, 60);
        return metafile.Finish();
    };
    const auto deepNesting = [](auto& metafile) {
        for (int i = 0; i < 1001; ++i) metafile.SaveDc();
    };
    const auto hugeBitmap = [](auto& metafile) {
        std::vector<uint8_t> dib = fixture::Dib(1, 1, {0});
        dib[4] = dib[5] = dib[6] = 0x40, dib[8] = dib[9] = dib[10] = 0x40;  // 4 M x 4 M pixels claimed
        metafile.Bitmap(0, 0, 10, 10, dib);
    };
    const auto hugePalette = [](auto& metafile) {
        std::vector<uint8_t> dib = fixture::Dib(1, 1, {0});
        dib[35] = 0x40;  // 2^30 colours claimed (found by fuzzing: libwmf took 3 GB for them)
        metafile.Bitmap(0, 0, 10, 10, dib);
    };
    // Found by fuzzing: libwmf read the rows of 1024 x 77056 pixels that were not there for 10 s.
    const auto rowsMissing = [](auto& metafile) {
        std::vector<uint8_t> dib = fixture::Dib(1, 1, {0});
        dib[5] = 0x04, dib[9] = 0x2D, dib[10] = 0x01;  // 1024 x 77056 pixels claimed
        metafile.Bitmap(0, 0, 10, 10, dib);
    };
    const auto headerOfNoSize = [](auto& metafile) {
        std::vector<uint8_t> dib = fixture::Dib(1, 1, {0});
        dib[0] = 0;
        metafile.Bitmap(0, 0, 10, 10, dib);
    };
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cutEmf = redThenBlue(fixture::Emf(200, 150), [](auto&) {});
    cutEmf.resize(cutEmf.size() - 30);  // inside the last rectangle
    std::vector<uint8_t> cutWmf = redThenBlue(fixture::Wmf(200, 150), [](auto&) {});
    cutWmf.resize(cutWmf.size() - 10);
    const Case cases[] = {
        {"EmfCut", cutEmf},
        {"WmfCut", cutWmf},
        {"EmfNesting", redThenBlue(fixture::Emf(200, 150), deepNesting)},
        {"WmfNesting", redThenBlue(fixture::Wmf(200, 150), deepNesting)},
        {"EmfHugeBitmap", redThenBlue(fixture::Emf(200, 150), hugeBitmap)},
        {"WmfHugeBitmap", redThenBlue(fixture::Wmf(200, 150), hugeBitmap)},
        {"WmfHugePalette", redThenBlue(fixture::Wmf(200, 150), hugePalette)},
        {"WmfRowsMissing", redThenBlue(fixture::Wmf(200, 150), rowsMissing)},
        {"WmfHeaderOfNoSize", redThenBlue(fixture::Wmf(200, 150), headerOfNoSize)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d = Draw(c.bytes, 200, 150);
        ASSERT_EQ(d.open, imaging::Ok);
        ASSERT_EQ(d.decode, imaging::Ok);
        EXPECT_TRUE(Near(At(d.raster, 50, 35), kRed));
        EXPECT_TRUE(Near(At(d.raster, 150, 35), kClear));
    }
}

TEST(MetafileSize, PastThePixelCapIsOutOfMemory) {
    const Drawn d = Draw(fixture::SceneEmf().Finish(), 20000, 20000);
    ASSERT_EQ(d.open, imaging::Ok);
    EXPECT_EQ(d.decode, imaging::OutOfMemory);
}

}  // namespace
