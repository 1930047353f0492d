#pragma once
// WebP files made with libwebp, and the extended containers around them built by hand.
#include <cstdint>
#include <vector>

#include "tests/worker/imaging/support/fixture_picture.h"

namespace fixture {

// The picture as a simple file, with its alpha when `alpha`.
std::vector<uint8_t> MakeWebp(const Picture& picture, bool lossless, bool alpha);
// A simple file as an extended one with ICCP and EXIF chunks (each left out when empty).
std::vector<uint8_t> WithMetadata(const std::vector<uint8_t>& simple, int width, int height,
                                  const std::vector<uint8_t>& icc, const std::vector<uint8_t>& exif);
// A file's picture as the one frame of an animation, at (left, top) of the canvas; left and
// top even, as the format stores halves.
std::vector<uint8_t> AsAnimation(const std::vector<uint8_t>& file, int canvasWidth, int canvasHeight,
                                 int left, int top, int frameWidth, int frameHeight);

}  // namespace fixture
