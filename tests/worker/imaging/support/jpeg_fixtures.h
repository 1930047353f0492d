#pragma once
// JPEG files made and read back with libjpeg itself, apart from the library under test,
// plus the folders the imaging tests need.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace jpeg_fixture {

enum class Colour { Rgb, Grey, Cmyk, Ycck };

using Sample = std::array<uint8_t, 4>;  // as stored: RGB, grey in [0], or CMYK

// Quadrants in four colours, so that a turn or a flip shows: red, green / blue, white.
Sample Quadrants(int x, int y, int width, int height);
// The same quadrants as CMYK inks (0 no ink), stored inverted when `adobe`.
Sample QuadrantInks(int x, int y, int width, int height, bool adobe);

struct JpegSpec {
    int width = 48;
    int height = 32;
    Colour colour = Colour::Rgb;
    bool progressive = false;
    int restartRows = 0;  // a restart marker every that many rows of blocks, as cameras write
    int quality = 98;
    int orientation = 0;  // 0: no EXIF block at all
    std::vector<uint8_t> icc;
    // Defaults to Quadrants (or QuadrantInks for CMYK and YCCK, Adobe style).
    std::function<Sample(int x, int y)> pixel;
};

std::vector<uint8_t> MakeJpeg(const JpegSpec& spec);

// The bytes with the frame header's size replaced.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> bytes, int width, int height);

struct Readback {
    bool ok = false;
    int width = 0;
    int height = 0;
    bool baseline = false;     // a baseline frame (SOF0) with 8-bit Huffman-coded samples
    bool hasMetadata = false;  // any APP1..APP15 or comment marker
    int lumaSampling[2] = {};  // the luma component's sampling factors across and down
    int components = 0;        // as stored: 1 grey, 3 colour, 4 CMYK
    bool progressive = false;
    int firstLuminanceQuantizer = 0;  // the DC entry of quantization table 0
    std::vector<uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const;
};
// The whole file decoded as RGB, at `eighths` / 8 of its size (libjpeg's DCT scaling).
Readback ReadJpeg(const std::vector<uint8_t>& bytes, int eighths = 8);

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// The tests here name it from this namespace too.
using ::TempFolder;

}  // namespace jpeg_fixture
