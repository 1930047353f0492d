// Shrinking on load: blocks averaged as rows arrive, the last ones narrower, colours weighted
// by alpha; only large pictures, and never below twice the size wanted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "worker/imaging/Shrink.h"
#include "worker/imaging/ShrinkAnyOrder.h"

namespace {

using imaging::Raster;
using imaging::ShrinkFactors;

Raster Shrunk(ShrinkFactors factors, int width, int height, int channels,
              const std::function<std::array<uint8_t, 4>(int x, int y)>& pixel) {
    Raster out;
    EXPECT_EQ(imaging::NewShrunkRaster(width, height, channels, factors, out), imaging::Ok);
    imaging::Shrinker shrinker(factors, width, out);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            std::copy_n(pixel(x, y).begin(), channels, shrinker.Row() + x * channels);
        shrinker.AddRow();
    }
    EXPECT_EQ(shrinker.Finish(), out.height);
    return out;
}

TEST(Shrink, AveragesBlocksWithNarrowerOnesAtTheEdges) {
    // 5 x 4 in blocks of 2 x 3: columns {0,1} {2,3} {4}, rows {0,1,2} {3}.
    const Raster out = Shrunk({2, 3}, 5, 4, 3, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x * 10), uint8_t(y * 10), uint8_t(x == 4 ? 200 : 0), 0};
    });
    ASSERT_EQ(out.width, 3);
    ASSERT_EQ(out.height, 2);
    auto at = [&](int x, int y, int c) { return int(out.pixels[(size_t(y) * 3 + x) * 3 + c]); };
    EXPECT_EQ(at(0, 0, 0), 5);   // (0 + 10) / 2
    EXPECT_EQ(at(1, 0, 0), 25);  // (20 + 30) / 2
    EXPECT_EQ(at(2, 0, 0), 40);  // the one column 4
    EXPECT_EQ(at(2, 0, 2), 200);
    EXPECT_EQ(at(0, 0, 1), 10);  // (0 + 10 + 20) / 3
    EXPECT_EQ(at(0, 1, 1), 30);  // the one row 3
}

TEST(Shrink, PixelsOutsideTheRangeGivenCountAsTransparent) {
    // A row of 6 in blocks of 4: only pixels 3 and 4 are given, opaque white.
    Raster out;
    ASSERT_EQ(imaging::NewRaster(2, 1, 4, out), imaging::Ok);
    imaging::Shrinker shrinker({4, 1}, 6, out);
    std::fill_n(shrinker.Row(), 6 * 4, uint8_t{77});  // stale bytes the range leaves out
    std::fill_n(shrinker.Row() + 3 * 4, 2 * 4, uint8_t{255});
    shrinker.AddRow(3, 2);
    EXPECT_EQ(shrinker.Finish(), 1);
    // Block one holds one white pixel of four, block two one of two.
    EXPECT_EQ(std::vector<uint8_t>(out.pixels.begin(), out.pixels.end()),
              (std::vector<uint8_t>{255, 255, 255, 64, 255, 255, 255, 128}));
}

TEST(Shrink, TransparentPixelsLendNoColour) {
    // Opaque red beside transparent green: the block is red, half transparent.
    const Raster out = Shrunk({2, 1}, 2, 1, 4, [](int x, int) {
        return x == 0 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 255, 0, 0};
    });
    EXPECT_EQ(std::vector<uint8_t>(out.pixels.begin(), out.pixels.end()),
              (std::vector<uint8_t>{255, 0, 0, 128}));
}

TEST(Shrink, OnlyLargePicturesAndNeverBelowTwiceTheWantedSize) {
    EXPECT_FALSE(imaging::ShrinkFactorsFor(4000, 4000, 4, 100, 100).Any());  // 64 MB is not large
    const ShrinkFactors photo = imaging::ShrinkFactorsFor(13000, 13000, 3, 100, 74);
    EXPECT_EQ(photo.across, 65);
    EXPECT_EQ(photo.down, 87);
    EXPECT_GE(imaging::ShrunkSide(13000, photo.down), 2 * 74);
    const ShrinkFactors line = imaging::ShrinkFactorsFor(178956970, 1, 3, 100, 74);
    EXPECT_EQ(line.across, 894784);
    EXPECT_EQ(line.down, 1);
    EXPECT_FALSE(imaging::ShrinkFactorsFor(13000, 13000, 3, 13000, 13000).Any());
}

// An interlaced picture's passes or a BMP's rows stored bottom-up: the same blocks as rows in order.
TEST(ShrinkAnyOrder, PixelsInAnyOrderMakeTheSameBlocks) {
    auto pixel = [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x * 40), uint8_t(y * 50), uint8_t(x * y * 9),
                                      uint8_t(60 + x * 30)};
    };
    const ShrinkFactors factors{2, 3};
    const Raster inOrder = Shrunk(factors, 5, 4, 4, pixel);
    Raster out;
    ASSERT_EQ(imaging::NewShrunkRaster(5, 4, 4, factors, out), imaging::Ok);
    imaging::AnyOrderShrinker shrinker(factors, 5, out);
    for (int first : {1, 0}) {  // odd columns first, then even, each bottom row first
        for (int y = 3; y >= 0; --y) {
            int count = 0;
            for (int x = first; x < 5; x += 2, ++count)
                std::copy_n(pixel(x, y).begin(), 4, shrinker.Row() + count * 4);
            shrinker.AddPixels(y, first, 2, count);
        }
    }
    shrinker.Finish();
    EXPECT_EQ(out.pixels, inOrder.pixels);
}

// Of a picture cut off, a block no pixel came to takes the block that holds its corner on the
// coarse grid of the first pass, or where none came to that either, grey.
TEST(ShrinkAnyOrder, ABlockNothingCameToTakesTheCoarseBlockOrGrey) {
    Raster out;
    ASSERT_EQ(imaging::NewRaster(8, 1, 3, out), imaging::Ok);
    imaging::AnyOrderShrinker shrinker({2, 1}, 16, out);
    std::copy_n(std::array<uint8_t, 3>{10, 20, 30}.begin(), 3, shrinker.Row());
    shrinker.AddPixels(0, 0, 1, 1);
    shrinker.Finish(8);
    std::vector<uint8_t> wanted;
    for (int b = 0; b < 8; ++b) {
        const std::array<uint8_t, 3> p =
            b < 4 ? std::array<uint8_t, 3>{10, 20, 30} : std::array<uint8_t, 3>{128, 128, 128};
        wanted.insert(wanted.end(), p.begin(), p.end());
    }
    EXPECT_EQ(std::vector<uint8_t>(out.pixels.begin(), out.pixels.end()), wanted);
}

}  // namespace
