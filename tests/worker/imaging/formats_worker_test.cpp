// Every format the worker has newly learnt, through the built worker as the album build runs
// it: a colour chart made by each format's encoder (and held turned, where the format can say
// so) comes out of `process` upright, at its size, and within ΔE 2 of what was drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_dng.h"
#include "tests/worker/imaging/support/fixture_metafile.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/fixture_tiff.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/Orientation.h"

namespace {

using fixture::Picture;
using fixture::Quoted;
namespace fs = std::filesystem;

// The EXIF orientation that turns a picture shown in `orientation` back as it was stored.
int Inverse(int orientation) { return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation; }

struct Case {
    std::string name;
    const char* ending;
    int orientation;  // the turn the file holds, as EXIF counts it
    // Writes the chart, stored so that `orientation` shows it upright, to the path.
    std::function<void(const Picture& chart, const fs::path& path)> write;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The chart as it must be stored for the turn to show it upright.
Picture Stored(const Picture& chart, int orientation) {
    const imaging::Raster turned = imaging::ApplyOrientation(fixture::RasterOf(chart), Inverse(orientation));
    Picture stored{turned.width, turned.height, {}, {}};
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            const fixture::Rgba c = fixture::PixelAt(turned, x, y);
            size_t i = 0;
            while (i < stored.palette.size() && !(stored.palette[i] == c)) ++i;
            if (i == stored.palette.size()) stored.palette.push_back(c);
            stored.index.push_back(uint8_t(i));
        }
    }
    return stored;
}

// The picture as PNG through an encoder: the command, the input, the output flag, the output.
void Encode(const std::string& command, const Picture& picture, const fs::path& path,
            const char* outputFlag = "") {
    const fs::path png = path.parent_path() / "in.png";
    jpeg_fixture::WriteFile(png, fixture::MakePng({2, 8}, picture));
    ASSERT_TRUE(fixture::RunTool(command + " " + Quoted(png) + " " + outputFlag + " " + Quoted(path)))
        << command;
}

std::vector<Case> Cases() {
    return {
        {"Heic", ".heic", 1,
         [](const Picture& c, const fs::path& p) { Encode("heif-enc -q 92", c, p, "-o"); }},
        {"Avif", ".avif", 6,
         [](const Picture& c, const fs::path& p) {
             Encode("avifenc -s 8 --min 0 --max 8 --irot 3", Stored(c, 6), p);
         }},
        {"Tiff", ".tif", 6,
         [](const Picture& c, const fs::path& p) {
             fixture::TiffLayout layout;
             layout.orientation = 6;
             fixture::WriteTiff(p, Stored(c, 6), layout);
         }},
        {"JpegXl", ".jxl", 8,
         [](const Picture& c, const fs::path& p) {
             const Picture stored = Stored(c, 8);
             jpeg_fixture::JpegSpec spec;
             spec.width = stored.width;
             spec.height = stored.height;
             spec.orientation = 8;
             spec.pixel = [&](int x, int y) {
                 const fixture::Rgba colour = stored.At(x, y);
                 return jpeg_fixture::Sample{colour.r, colour.g, colour.b, 0};
             };
             const fs::path jpeg = p.parent_path() / "in.jpg";
             jpeg_fixture::WriteFile(jpeg, jpeg_fixture::MakeJpeg(spec));
             ASSERT_TRUE(fixture::RunTool("cjxl " + Quoted(jpeg) + " " + Quoted(p)));
         }},
        {"Dng", ".dng", 6,
         [](const Picture& c, const fs::path& p) {
             fixture::DngSpec spec;
             spec.orientation = 6;
             fixture::WriteDng(p, Stored(c, 6), spec);  // at twice the chart's size
         }},
        {"Emf", ".emf", 1,
         [](const Picture& c, const fs::path& p) {
             fixture::Emf emf(c.width, c.height);
             for (int y = 0; y < c.height; ++y) {
                 for (int x = 0; x < c.width; ++x) {
                     if (x > 0 && c.IndexAt(x - 1, y) == c.IndexAt(x, y)) continue;
                     if (y > 0 && c.IndexAt(x, y - 1) == c.IndexAt(x, y)) continue;
                     const fixture::Rgba colour = c.At(x, y);
                     // One patch of 11 by 13 from its top left corner.
                     emf.SolidBrush(fixture::ColourRef(colour.r, colour.g, colour.b))
                         .Rectangle(x, y, x + 12, y + 14);
                 }
             }
             jpeg_fixture::WriteFile(p, emf.Finish());
         }},
    };
}

class WorkerFormats : public testing::TestWithParam<Case> {};

TEST_P(WorkerFormats, TheChartComesOutUprightInItsColours) {
    const Case& c = GetParam();
    const Picture chart = fixture::ColourChart();
    jpeg_fixture::TempFolder folder;
    const fs::path input = folder.path() / (std::string("chart") + c.ending),
                   output = folder.path() / "org_chart.jpg";
    c.write(chart, input);
    const std::string process = std::string(PICTAVO_BIN_DIR) + "/process";
    // The display copy's job, in a box as wide as the chart: the raw file's is twice that.
    ASSERT_TRUE(fixture::RunTool(Quoted(process) + " -i " + Quoted(input) + " -o " + Quoted(output) +
                                 " -m 95 " + std::to_string(chart.width) + " 10000"));
    const jpeg_fixture::Readback read = jpeg_fixture::ReadJpeg(jpeg_fixture::ReadFile(output));
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.width, chart.width);
    ASSERT_EQ(read.height, chart.height);
    imaging::Raster raster{read.width, read.height, 3, {}};
    raster.pixels.assign(read.rgb.begin(), read.rgb.end());
    EXPECT_LT(fixture::WorstPatchDeltaE(raster, chart), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkerFormats, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
