#pragma once
// Test pictures shared by the codec tests, and the helpers that open and compare them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "worker/imaging/Codec.h"

namespace fixture {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// A picture as a palette and one index a pixel, so that every format can hold it.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgba> palette;
    std::vector<uint8_t> index;
    uint8_t IndexAt(int x, int y) const { return index[size_t(y) * width + x]; }
    Rgba At(int x, int y) const { return palette[IndexAt(x, y)]; }
};

// An awkward size: no multiple of 4, 8 or 16 either way.
constexpr int kWidth = 35, kHeight = 39;

// A pattern in up to eight colours whose channels are 0 or 255, which every depth holds
// exactly; no two rows or columns alike, so a flip or a shift shows.
Picture ColourPicture(int colours, int width = kWidth, int height = kHeight);
// The same pattern in 2, 4 or 16 evenly spaced greys.
Picture GreyPicture(int levels);
// The palette entries get these alphas in turn.
Picture WithAlpha(Picture picture, const std::vector<uint8_t>& alphas);
// Flat 8 x 8 blocks of mixed colours, for lossy codecs.
Picture BlockPicture();
// Eight colours at random, which no codec packs much: a cut falls amid its data as in a photograph.
Picture NoisePicture(int width, int height);

std::shared_ptr<const imaging::FileBytes> Bytes(std::vector<uint8_t> bytes);

struct Decoded {
    imaging::Status open = imaging::GenericError;
    imaging::Status decode = imaging::GenericError;
    int width = 0, height = 0;
    bool hasAlpha = false;
    imaging::Raster raster;
};
// Opens the bytes with that codec and, if that works, decodes them at full size.
Decoded Decode(imaging::DecoderOpener opener, std::vector<uint8_t> bytes);

Rgba PixelAt(const imaging::Raster& raster, int x, int y);
// Every pixel within `tolerance` of the picture; alpha too when the raster has it.
testing::AssertionResult Matches(const imaging::Raster& raster, const Picture& picture, int tolerance = 0);
// The mean difference over the colour channels, for lossy codecs.
double MeanError(const imaging::Raster& raster, const Picture& picture);

}  // namespace fixture
