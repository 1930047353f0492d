// The one-load form: several outputs from one load of the input, each as its own job would
// have drawn it, and the wizard's lines left as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/JpegFiles.h"
#include "support/WorkerProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace worker_test {
namespace {

namespace fs = std::filesystem;

void PutLe(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

// A 32-bit BMP whose alpha varies: drawn over itself once more, its colours would change.
std::string TranslucentBmp(int width, int height) {
    std::string pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels += {char(x * 7), char(y * 9), char((x + y) * 3), char(40 + (x * 5 + y) % 200)};
    std::string bytes = "BM";
    PutLe(bytes, uint32_t(54 + pixels.size()), 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, 54, 4);
    for (uint32_t field : {40u, uint32_t(width), uint32_t(height)}) PutLe(bytes, field, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, 32, 2);
    for (int i = 0; i < 6; ++i) PutLe(bytes, 0, 4);
    return bytes + pixels;
}

class OneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        WriteJpeg(box / "in.jpg", 790, 600);
        WriteBytes(box / "alpha.bmp", TranslucentBmp(37, 29));
        // A progressive portrait photograph, stored on its side.
        jpeg_fixture::JpegSpec turned;
        turned.width = 803;
        turned.height = 597;
        turned.progressive = true;
        turned.orientation = 6;
        const std::vector<uint8_t> bytes = jpeg_fixture::MakeJpeg(turned);
        WriteBytes(box / "turned.jpg", std::string(bytes.begin(), bytes.end()));
    }

    // The outputs of the one-load job, then each conversion as a job of its own.
    void RunBoth(const std::string& input, const std::vector<std::vector<std::string>>& conversions) {
        std::vector<std::string> arguments = {"--one-load", "-i", box / input};
        for (size_t i = 0; i < conversions.size(); ++i) {
            arguments.insert(arguments.end(), {"-o", box / ("one-" + std::to_string(i) + ".jpg")});
            arguments.insert(arguments.end(), conversions[i].begin(), conversions[i].end());
        }
        WorkerOutcome outcome = RunWorker(arguments);
        ASSERT_EQ(outcome.exitStatus, 0) << outcome.standardError;
        for (size_t i = 0; i < conversions.size(); ++i) {
            std::vector<std::string> own = {"-i", box / input, "-o",
                                            box / ("own-" + std::to_string(i) + ".jpg")};
            own.insert(own.end(), conversions[i].begin(), conversions[i].end());
            ASSERT_EQ(RunWorker(own).exitStatus, 0);
        }
    }

    TempFolder box;
};

TEST_F(OneLoad, DrawsEachOutputAsItsOwnJobWould) {
    // Without DCT scaling the one decode is each job's own: every output is byte for byte
    // that job's, a translucent picture included.
    RunBoth("alpha.bmp", {{"-a", "100", "20", "15"}, {"-m", "70", "30", "30"}, {"-n", "90"}});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadBytes(box / ("one-" + std::to_string(i) + ".jpg")),
                  ReadBytes(box / ("own-" + std::to_string(i) + ".jpg")))
            << i;

    // A JPEG is decoded once at the scale the larger output needs and its rows go to both
    // drawings as they come: that output is its own job's; the smaller comes from the larger
    // decode, at its own size.
    RunBoth("in.jpg", {{"-a", "100", "100", "74"}, {"-m", "70", "500", "330"}});
    EXPECT_EQ(ReadBytes(box / "one-1.jpg"), ReadBytes(box / "own-1.jpg"));
    std::optional<jpeg_fixture::Readback> thumbnail = ReadJpeg(box / "one-0.jpg");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 100);
    EXPECT_EQ(thumbnail->height, 74);

    // So is a turned one's, in either order of the outputs, turned as its own job turns it.
    RunBoth("turned.jpg", {{"-m", "70", "500", "330"}, {"-a", "100", "100", "74"}});
    EXPECT_EQ(ReadBytes(box / "one-0.jpg"), ReadBytes(box / "own-0.jpg"));
    std::optional<jpeg_fixture::Readback> portrait = ReadJpeg(box / "one-0.jpg");
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->width, 245);
    EXPECT_EQ(portrait->height, 330);
}

TEST_F(OneLoad, RefusesWhatItCannotDoWithoutWritingAnything) {
    WriteBytes(box / "old.jpg", "an older output");
    const std::string in = box / "in.jpg", old = box / "old.jpg", out = box / "out.jpg";
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        int exitStatus;
        std::string standardError;
    } rows[] = {
        {"no output", {"--one-load", "-i", in}, 1, "Error: Undefined error.\n"},
        {"no input", {"--one-load", "-o", out, "-n", "70"}, 1, "Error: Undefined error.\n"},
        {"a number missing",
         {"--one-load", "-i", in, "-o", out, "-n", "70", "-o", old, "-m", "70", "5"},
         1,
         "Error: Undefined error.\n"},
        {"not a number",
         {"--one-load", "-i", in, "-o", out, "-a", "70", "5", "x"},
         1,
         "Error: Undefined error.\n"},
        {"text after an output",
         {"--one-load", "-i", in, "-o", out, "-n", "70", "extra"},
         1,
         "Error: Undefined error.\n"},
        {"a failed fit",
         {"--one-load", "-i", in, "-o", out, "-n", "70", "-o", old, "-m", "70", "-2147483648", "-2147483648"},
         1,
         "Error: Undefined error.\n"},
        {"an output naming the input",
         {"--one-load", "-i", in, "-o", out, "-n", "70", "-o", in, "-n", "70"},
         2,
         "Error: The output file is the input file; nothing was written.\n"},
    };
    const std::string source = ReadBytes(in);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> before = box.Listing();
        WorkerOutcome outcome = RunWorker(row.arguments);
        EXPECT_EQ(outcome.exitStatus, row.exitStatus);
        EXPECT_EQ(outcome.standardError, row.standardError);
        EXPECT_EQ(box.Listing(), before);
        EXPECT_EQ(ReadBytes(old), "an older output");
        EXPECT_EQ(ReadBytes(in), source);
    }
}

TEST_F(OneLoad, AnyOutputNotWrittenIsReported) {
    WorkerOutcome outcome = RunWorker({"--one-load", "-i", box / "in.jpg", "-o", box / "out.jpg", "-n", "70",
                                       "-o", box / "no-such-folder/out.jpg", "-n", "70"});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_TRUE(ReadJpeg(box / "out.jpg"));
}

}  // namespace
}  // namespace worker_test
