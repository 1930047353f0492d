#pragma once
// Metafiles drawn through the renderer module of the build tree (its path is the test's
// PICTAVO_TEST_METAFILE_RENDERER), and the comparisons of what they give.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/worker/imaging/support/fixture_metafile.h"
#include "tests/worker/imaging/support/fixture_picture.h"
#include "worker/imaging/Metafile.h"

namespace fixture {

struct Drawn {
    imaging::Status open = imaging::GenericError, decode = imaging::GenericError;
    imaging::Raster raster;
};

inline Drawn DrawMetafile(std::vector<uint8_t> bytes, int width, int height) {
    Drawn drawn;
    std::unique_ptr<imaging::Decoder> decoder;
    imaging::UseMetafileRenderer(PICTAVO_TEST_METAFILE_RENDERER);
    drawn.open = imaging::OpenPicture(Bytes(std::move(bytes)), decoder);
    if (drawn.open == imaging::Ok) drawn.decode = decoder->Decode(width, height, drawn.raster);
    return drawn;
}

// The pixel at a point of a drawing of `width` by `height` nominal pixels, whatever its size.
inline Rgba PixelOfDrawing(const imaging::Raster& raster, double x, double y, int width, int height) {
    return PixelAt(raster, int(x * raster.width / width), int(y * raster.height / height));
}

inline testing::AssertionResult Near(Rgba pixel, Rgba want, int tolerance = 40) {
    const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(pixel.r, want.r) || off(pixel.g, want.g) || off(pixel.b, want.b) || off(pixel.a, want.a))
        return testing::AssertionFailure()
            << "rgba " << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b) << "," << int(pixel.a);
    return testing::AssertionSuccess();
}

}  // namespace fixture
