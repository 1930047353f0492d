#pragma once
// A colour chart drawn by the tests, files made from it by Debian's own encoders, and the
// colour difference (CIEDE2000) between a decoded chart and what was drawn.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/worker/imaging/support/fixture_picture.h"

namespace fixture {

// 24 patches of 11 x 13 pixels, 6 across and 4 down: skin, sky and foliage tones, saturated
// colours and a grey ramp; no two patches alike, so a turn or a flip shows.
Picture ColourChart();
// The same palette as seen through another RGB profile: sRGB colours converted into it.
Picture InProfile(Picture picture, const std::vector<uint8_t>& icc);
// The picture as an 8-bit raster (RGB, or RGBA when any colour is not opaque).
imaging::Raster RasterOf(const Picture& picture);

// One way a test stores the chart for an encoder: the pixels written, the encoder's options
// and the profile embedded (none when empty).
struct StoredChart {
    const char* what;
    Picture stored;
    std::string options;
    std::vector<uint8_t> icc;
};

// The largest difference over the patches of the chart, each averaged away from its edges,
// where lossy codecs blur one patch into the next.
double WorstPatchDeltaE(const imaging::Raster& raster, const Picture& chart);
// The mean difference of the colour channels of two rasters of one size (255 when the sizes differ).
double MeanDifference(const imaging::Raster& a, const imaging::Raster& b);
// The largest difference of a colour channel between two rasters of one size (255 when the sizes differ).
int LargestDifference(const imaging::Raster& a, const imaging::Raster& b);

// Runs a command line of Debian's encoders (words already quoted), quietly; true when it succeeded.
bool RunTool(const std::string& command);
std::string Quoted(const std::filesystem::path& path);

}  // namespace fixture
