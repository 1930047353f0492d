#pragma once
// GIF files: written with giflib, or byte by byte for what giflib would not write.
#include <cstdint>
#include <vector>

#include "tests/worker/imaging/support/fixture_picture.h"

namespace fixture {

struct GifFrame {
    int left = 0, top = 0;
    bool interlaced = false;
    // The picture's palette as a local map, with a global map of other colours beside it.
    bool localColours = false;
    int transparent = -1;
};

// The picture as the one frame of a screen of that size.
std::vector<uint8_t> MakeGif(const Picture& picture, int screenWidth, int screenHeight,
                             const GifFrame& frame);

// The signature and a screen descriptor with a global map of these colours (none if empty).
std::vector<uint8_t> GifScreen(int width, int height, const std::vector<Rgba>& colours);
// An image descriptor without a local map, then LZW data in sub-blocks.
void AppendGifImage(std::vector<uint8_t>& gif, int width, int height, int minCodeSize,
                    const std::vector<uint8_t>& lzw);
// LZW codes of `bits` bits each, packed as GIF packs them.
std::vector<uint8_t> PackCodes(const std::vector<int>& codes, int bits);
// Indices of up to 8 bits as LZW data that never grows its codes past 9 bits.
std::vector<uint8_t> LiteralLzw(const std::vector<uint8_t>& indices);

}  // namespace fixture
