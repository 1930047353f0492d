// Progressive JPEGs decoded small read only the scans their DCT scale needs, and come out
// as libjpeg's decode of the whole file at that scale.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <malloc.h>
#include <unistd.h>

#include "tests/worker/imaging/support/fixture_picture.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "tests/worker/imaging/support/peak_memory.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/JpegScans.h"

using namespace jpeg_fixture;

namespace {

// Detail at every frequency, so that every scan carries coefficients.
Sample Textured(int x, int y) {
    const uint32_t noise = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u * 2246822519u);
    return {uint8_t(x * 3 + (noise & 63)), uint8_t(y * 2 + (noise >> 8 & 31)),
            uint8_t((x ^ y) + (noise >> 16 & 15)), 0};
}

std::vector<uint8_t> ProgressivePicture(int width, int height, int quality = 90) {
    JpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.progressive = true;
    spec.quality = quality;
    spec.pixel = Textured;
    return MakeJpeg(spec);
}

double Psnr(const imaging::HeldBytes& a, const std::vector<uint8_t>& b) {
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) squares += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(a.size()) / squares);
}

}  // namespace

TEST(JpegProgressive, EveryScaleMatchesTheWholeFilesDecode) {
    // Sizes that are no multiple of 8 or 16 leave partial blocks at the edges.
    for (int quality : {50, 85, 90, 98}) {
        const std::vector<uint8_t> bytes = ProgressivePicture(203, 157, quality);
        for (int eighths = 1; eighths <= 8; ++eighths) {
            SCOPED_TRACE(std::to_string(quality) + " " + std::to_string(eighths));
            const Readback whole = ReadJpeg(bytes, eighths);
            ASSERT_TRUE(whole.ok);
            std::unique_ptr<imaging::Decoder> decoder;
            ASSERT_EQ(imaging::OpenJpeg(fixture::Bytes(bytes), decoder), imaging::Ok);
            imaging::Raster raster;
            // Half the scaled size asks for exactly that scale, with the decoder's margin of two.
            ASSERT_EQ(decoder->Decode(whole.width / 2, whole.height / 2, raster), imaging::Ok);
            ASSERT_EQ(raster.width, whole.width);
            ASSERT_EQ(raster.height, whole.height);
            // At 2/8 a finely quantised luminance's last refinements are left out; every other
            // case is exact.
            if (eighths == 2 && quality >= 90) {
                EXPECT_GE(Psnr(raster.pixels, whole.rgb), 45);
                EXPECT_FALSE(std::equal(raster.pixels.begin(), raster.pixels.end(), whole.rgb.begin(),
                                        whole.rgb.end()));
            } else {
                EXPECT_TRUE(std::equal(raster.pixels.begin(), raster.pixels.end(), whole.rgb.begin(),
                                       whole.rgb.end()));
            }
        }
    }
}

TEST(JpegProgressive, KeepsOnlyTheScansTheScaleReads) {
    const std::vector<uint8_t> bytes = ProgressivePicture(203, 157);
    // At 1/8 the luminance reads its DC only; the half-size chroma is decoded at 2 x 2.
    const std::vector<imaging::ComponentNeed> eighth = {{1, imaging::CoefficientsRead(1)},
                                                        {2, imaging::CoefficientsRead(2)},
                                                        {3, imaging::CoefficientsRead(2)}};
    const std::vector<uint8_t> kept = imaging::KeepNeededScans(bytes.data(), bytes.size(), eighth);
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), bytes.size());
    size_t headerEnd = 0;
    std::vector<imaging::JpegPiece> pieces;
    ASSERT_TRUE(imaging::ListJpegPieces(kept.data(), kept.size(), headerEnd, pieces));
    for (const imaging::JpegPiece& piece : pieces) {
        if (piece.scan && piece.info.components == std::vector<int>{1}) {
            EXPECT_EQ(piece.info.se, 0);
        }
    }

    // Full size needs every scan, and a file cut short is decoded as it stands.
    const std::vector<imaging::ComponentNeed> full = {{1, imaging::CoefficientsRead(8)},
                                                      {2, imaging::CoefficientsRead(8)},
                                                      {3, imaging::CoefficientsRead(8)}};
    EXPECT_TRUE(imaging::KeepNeededScans(bytes.data(), bytes.size(), full).empty());
    EXPECT_TRUE(imaging::KeepNeededScans(bytes.data(), bytes.size() - 100, eighth).empty());
}

TEST(JpegProgressive, MemoryFollowsTheScaleNotThePicture) {
    // 24 MP: libjpeg's whole-picture coefficient buffer alone would take 72 MB.
    const std::vector<uint8_t> bytes = ProgressivePicture(6000, 4000, 50);
    // Making the fixture left freed memory in the heap, which the child would reuse unseen.
    malloc_trim(0);
    std::unique_ptr<imaging::Decoder> decoder;
    ASSERT_EQ(imaging::OpenJpeg(fixture::Bytes(bytes), decoder), imaging::Ok);
    const long peak = imaging_test::ChildPeakKilobytes([&] {
        imaging::Raster raster;
        _exit(decoder->Decode(375, 250, raster) == imaging::Ok && raster.width == 750 ? 0 : 1);
    });
    EXPECT_LT(peak, 24 * 1024);
    imaging::Raster raster;
    ASSERT_EQ(decoder->Decode(375, 250, raster), imaging::Ok);
    EXPECT_EQ(raster.width, 750);
}
