// Pictures cut off, as an interrupted copy leaves them, in every codec: what the data holds is
// drawn and the rest is a neutral grey; a file that holds no row of pixels is no picture.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/worker/imaging/support/fixture_bmp.h"
#include "tests/worker/imaging/support/fixture_gif.h"
#include "tests/worker/imaging/support/fixture_picture.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/fixture_webp.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/Codec.h"

namespace {

using fixture::Rgba;

struct Cut {
    std::string name;
    imaging::DecoderOpener opener;
    std::vector<uint8_t> whole;
    double kept;  // the share of the file left
};

// A 64 x 64 photograph-like JPEG: grain, so that its entropy-coded data outweighs its tables.
std::vector<uint8_t> GrainyJpeg(bool progressive) {
    jpeg_fixture::JpegSpec spec;
    spec.width = spec.height = 64;
    spec.progressive = progressive;
    spec.pixel = [](int x, int y) {
        const unsigned grain = (unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u);
        return jpeg_fixture::Sample{uint8_t(x * 3 + (grain & 31)), uint8_t(y * 3 + ((grain >> 5) & 31)),
                                    uint8_t((grain >> 10) & 255), 0};
    };
    return jpeg_fixture::MakeJpeg(spec);
}

std::vector<Cut> Cuts() {
    const fixture::Picture picture = fixture::ColourPicture(8);
    return {
        {"jpeg", imaging::OpenJpeg, GrainyJpeg(false), 0.6},
        {"png", imaging::OpenPng, fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, picture), 0.8},
        {"gif", imaging::OpenGif, fixture::MakeGif(picture, 35, 39, {}), 0.8},
        {"webp_lossless", imaging::OpenWebp, fixture::MakeWebp(picture, true, false), 0.8},
        {"webp_lossy", imaging::OpenWebp, fixture::MakeWebp(fixture::BlockPicture(), false, false), 0.8},
        // Top-down, so that its first rows come first as in the others (bmp_crafted_test has both).
        {"bmp", imaging::OpenBmp, fixture::MakeBmp({40, 24, 0, true}, picture), 0.8},
    };
}

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t size) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size));
}

bool RowIs(const imaging::Raster& raster, int y, const std::function<bool(int x, Rgba)>& wanted) {
    for (int x = 0; x < raster.width; ++x)
        if (!wanted(x, fixture::PixelAt(raster, x, y))) return false;
    return true;
}

TEST(DamagedPicture, ACutFileShowsWhatItHoldsAndGreyBelow) {
    for (const Cut& cut : Cuts()) {
        SCOPED_TRACE(cut.name);
        const fixture::Decoded whole = fixture::Decode(cut.opener, cut.whole);
        ASSERT_EQ(whole.decode, imaging::Ok);
        const fixture::Decoded d =
            fixture::Decode(cut.opener, Prefix(cut.whole, size_t(cut.whole.size() * cut.kept)));
        ASSERT_EQ(d.decode, imaging::Ok);
        ASSERT_EQ(d.raster.width, whole.raster.width);
        ASSERT_EQ(d.raster.height, whole.raster.height);
        const int last = d.raster.height - 1;
        EXPECT_TRUE(
            RowIs(d.raster, 0, [&](int x, Rgba p) { return p == fixture::PixelAt(whole.raster, x, 0); }));
        EXPECT_TRUE(RowIs(d.raster, last, [](int, Rgba p) { return p == Rgba{128, 128, 128}; }));
    }
}

TEST(DamagedPicture, TheShortestFileThatOpensHoldsNoPicture) {
    for (const Cut& cut : Cuts()) {
        SCOPED_TRACE(cut.name);
        size_t size = 1;
        while (size < cut.whole.size() &&
               fixture::Decode(cut.opener, Prefix(cut.whole, size)).open != imaging::Ok)
            ++size;
        ASSERT_LT(size, cut.whole.size());
        const fixture::Decoded d = fixture::Decode(cut.opener, Prefix(cut.whole, size));
        EXPECT_NE(d.decode, imaging::Ok) << size << " of " << cut.whole.size() << " bytes";
        EXPECT_TRUE(d.raster.pixels.empty());
    }
}

// A progressive or interlaced file cut in a late pass is whole at a lower resolution: no grey.
TEST(DamagedPicture, ALaterPassCutOffLeavesTheEarlierOnesWhole) {
    const std::vector<Cut> cuts = {
        {"progressive jpeg", imaging::OpenJpeg, GrainyJpeg(true), 0.5},
        {"interlaced png", imaging::OpenPng,
         fixture::MakePng({PNG_COLOR_TYPE_RGB, 8, true}, fixture::ColourPicture(8)), 0.9},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const fixture::Decoded d =
            fixture::Decode(cut.opener, Prefix(cut.whole, size_t(cut.whole.size() * cut.kept)));
        ASSERT_EQ(d.decode, imaging::Ok);
        for (int y = 0; y < d.raster.height; ++y)
            EXPECT_FALSE(RowIs(d.raster, y,
                               [](int, Rgba p) {
                                   return p == Rgba{128, 128, 128};
                               }))
                << "row " << y;
    }
}

}  // namespace
