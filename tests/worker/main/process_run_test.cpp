// The built worker run as a process on real files: the job line, its messages, the
// wizard-shaped arguments and what it writes or leaves alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/JpegFiles.h"
#include "support/WorkerProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

namespace worker_test {
namespace {

namespace fs = std::filesystem;

// 790 by 600 fits into 500 by 330 as 434 by 330 (434.5 rounded half to even).
constexpr int kSourceWidth = 790;
constexpr int kSourceHeight = 600;

std::string Replace(std::string text, const std::string& placeholder, const std::string& by) {
    for (size_t at; (at = text.find(placeholder)) != std::string::npos;)
        text.replace(at, placeholder.size(), by);
    return text;
}

class WorkerRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(box.path() / "My Pictures");
        WriteJpeg(box / "in.jpg", kSourceWidth, kSourceHeight);
        fs::copy_file(box / "in.jpg", box / "My Pictures/a b.jpg");
        source = ReadBytes(box / "in.jpg");
    }

    TempFolder box;
    std::string source;
};

struct LineRow {
    const char* name;
    std::string line;     // {d} stands for the sandbox
    std::string written;  // the file the job writes, relative to the sandbox; empty for a message
    int width = 0;
    int height = 0;
    std::string message = "";
};

TEST_F(WorkerRun, ReadsTheJobLineByItsPositions) {
    const std::string numbersCut = "1 2 " + std::string(94, '0') + "1234";
    const std::vector<LineRow> rows = {
        {"exact size", "-i {d}/in.jpg -o {d}/out.jpg -a 100 100 74", "out.jpg", 100, 74},
        {"fit into a box", "-i {d}/in.jpg -o {d}/out.jpg -m 70 500 330", "out.jpg", 434, 330},
        {"keep the size", "-i {d}/in.jpg -o {d}/out.jpg -n 70", "out.jpg", kSourceWidth, kSourceHeight},
        {"n with three numbers", "-i {d}/in.jpg -o {d}/out.jpg -n 70 500 330", "out.jpg", kSourceWidth,
         kSourceHeight},
        {"paths with blanks", "-i {d}/My Pictures/a b.jpg -o {d}/My Pictures/thumb_a b.jpg -a 100 100 74",
         "My Pictures/thumb_a b.jpg", 100, 74},
        {"text before -i", "/opt/my programs/process -i {d}/in.jpg -o {d}/out.jpg -a 100 40 30", "out.jpg",
         40, 30},
        {"numbers cut after 100 bytes", "-i {d}/in.jpg -o {d}/out.jpg -a " + numbersCut, "out.jpg", 2, 12},
        {"upper-case -I", "-I {d}/in.jpg -o {d}/out.jpg -a 100 100 74", "", 0, 0, "No input file defined."},
        {"no option", "{d}/in.jpg {d}/out.jpg 100 100 74", "", 0, 0, "No input file defined."},
        {"no -o", "-i {d}/in.jpg {d}/out.jpg -a 100 100 74", "", 0, 0, "No JPG output file defined."},
        {"no conversion type", "-i {d}/in.jpg -o {d}/out.jpg 100 100 74", "", 0, 0,
         "No conversion type defined."},
        {"-a inside the input path", "-i {d}/web-albums/in.jpg -o {d}/out.jpg -m 70 500 330", "", 0, 0,
         "Undefined error."},
        {"m with two numbers", "-i {d}/in.jpg -o {d}/out.jpg -m 70 500", "", 0, 0, "Undefined error."},
        {"two blanks", "-i {d}/in.jpg -o {d}/out.jpg -m 70  500 330", "", 0, 0, "Undefined error."},
        {"-o before -i", "-o {d}/out.jpg -i {d}/in.jpg -n 70", "", 0, 0, "Undefined error."},
    };
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> before = box.Listing();
        // One element: joined, it is the line exactly, double blanks included.
        WorkerOutcome outcome = RunWorker({Replace(row.line, "{d}", box.path().string())});
        if (row.written.empty()) {
            EXPECT_EQ(outcome.standardError, "Error: " + row.message + "\n");
            EXPECT_EQ(outcome.exitStatus, 1);
            EXPECT_EQ(box.Listing(), before);
        } else {
            EXPECT_EQ(outcome.standardError, "");
            EXPECT_EQ(outcome.exitStatus, 0);
            std::optional<jpeg_fixture::Readback> facts = ReadJpeg(box / row.written);
            ASSERT_TRUE(facts);
            EXPECT_EQ(facts->width, row.width);
            EXPECT_EQ(facts->height, row.height);
            fs::remove(box / row.written);
        }
        EXPECT_EQ(ReadBytes(box / "in.jpg"), source);
    }
}

TEST_F(WorkerRun, WritesAThreeChannelJpegWithTheQualityAsked) {
    for (int quality : {100, 70, 20}) {
        SCOPED_TRACE(quality);
        WorkerOutcome outcome = RunWorker(
            {"-i", box / "in.jpg", "-o", box / "out.data", "-m", std::to_string(quality), "500", "330"});
        EXPECT_EQ(outcome.exitStatus, 0);
        // JPEG whatever the output's extension.
        std::optional<jpeg_fixture::Readback> facts = ReadJpeg(box / "out.data");
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->components, 3);
        EXPECT_FALSE(facts->progressive);
        EXPECT_EQ(facts->firstLuminanceQuantizer, StandardLuminanceDc(quality));
    }
}

TEST_F(WorkerRun, TakesWizardShapedPathsWholeEvenWithOptionTexts) {
    fs::create_directories(box.path() / "web-albums");
    fs::create_directories(box.path() / "my-output -o x");
    fs::copy_file(box / "in.jpg", box / "web-albums/photo-old.jpg");
    const std::string input = box / "web-albums/photo-old.jpg";
    struct Row {
        std::string output;
        std::vector<std::string> conversion;
        int width, height;
    } rows[] = {
        {"my-output -o x/thumb_photo-old.jpg", {"-a", "100", "100", "74"}, 100, 74},
        {"my-output -o x/org_photo-old.jpg", {"-m", "70", "500", "330"}, 434, 330},
        {"my-output -o x/org-m-n_photo-old.jpg", {"-n", "70"}, kSourceWidth, kSourceHeight},
    };
    std::vector<std::string> expected = box.Listing();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        std::vector<std::string> arguments = {"-i", input, "-o", box / row.output};
        arguments.insert(arguments.end(), row.conversion.begin(), row.conversion.end());
        WorkerOutcome outcome = RunWorker(arguments);
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
        std::optional<jpeg_fixture::Readback> facts = ReadJpeg(box / row.output);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->width, row.width);
        EXPECT_EQ(facts->height, row.height);
        expected.push_back(row.output);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(box.Listing(), expected);
    EXPECT_EQ(ReadBytes(input), source);

    // The same job as one line is read by positions: the "-a" of web-albums decides.
    WorkerOutcome asLine = RunWorker({"-i " + input + " -o " + box / "out.jpg" + " -a 100 100 74"});
    EXPECT_EQ(asLine.standardError, "Error: Undefined error.\n");
    EXPECT_EQ(box.Listing(), expected);
}

TEST_F(WorkerRun, NeverWritesOverItsInput) {
    fs::create_directories(box.path() / "sub");
    fs::create_symlink(box / "in.jpg", box / "link.jpg");
    fs::create_hard_link(box / "in.jpg", box / "hard.jpg");
    const char* outputs[] = {"in.jpg", "link.jpg", "hard.jpg", "sub/../in.jpg", "./in.jpg"};
    for (const char* output : outputs) {
        for (const char* type : {"-a", "-m", "-n"}) {
            SCOPED_TRACE(std::string(output) + " " + type);
            std::vector<std::string> before = box.Listing();
            WorkerOutcome outcome =
                RunWorker({"-i", box / "in.jpg", "-o", box / output, type, "70", "50", "40"});
            EXPECT_EQ(outcome.exitStatus, 2);
            EXPECT_NE(outcome.standardError.find("input"), std::string::npos) << outcome.standardError;
            EXPECT_EQ(ReadBytes(box / "in.jpg"), source);
            EXPECT_EQ(box.Listing(), before);
            EXPECT_TRUE(fs::is_symlink(box / "link.jpg"));
            EXPECT_EQ(fs::hard_link_count(box / "in.jpg"), 2u);
        }
    }
}

TEST_F(WorkerRun, MissingInputLeavesNoOutputEvenAnOldOne) {
    WriteBytes(box / "out.jpg", "an older output");
    WorkerOutcome outcome =
        RunWorker({"-i", box / "missing.jpg", "-o", box / "out.jpg", "-a", "100", "100", "74"});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_FALSE(fs::exists(box / "out.jpg"));
}

TEST_F(WorkerRun, FailedFitIsAnUndefinedErrorThatTouchesNothing) {
    WriteBytes(box / "out.jpg", "an older output");
    struct Row {
        const char* name;
        std::string input, width, height;
    } rows[] = {
        // An unreadable picture is 0 by 0: the height fit divides by zero.
        {"division by zero", box / "missing.jpg", "500", "0"},
        {"overflow", box / "in.jpg", "-2147483648", "-2147483648"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkerOutcome outcome =
            RunWorker({"-i", row.input, "-o", box / "out.jpg", "-m", "70", row.width, row.height});
        EXPECT_EQ(outcome.standardError, "Error: Undefined error.\n");
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_EQ(ReadBytes(box / "out.jpg"), "an older output");
    }
}

TEST_F(WorkerRun, UnwritableOutputLeavesNoFile) {
    WriteBytes(box / "plain-file", "not a folder");
    auto expectNoFile = [&](const std::string& output) {
        SCOPED_TRACE(output);
        std::vector<std::string> before = box.Listing();
        WorkerOutcome outcome = RunWorker({"-i", box / "in.jpg", "-o", box / output, "-n", "70"});
        EXPECT_EQ(outcome.exitStatus, 2);
        EXPECT_EQ(outcome.standardError, "");
        EXPECT_EQ(box.Listing(), before);
    };
    for (const char* output : {"no-such-folder/out.jpg", "plain-file/out.jpg"}) expectNoFile(output);
    // Root writes into read-only folders all the same.
    EXPECT_TRUE(RunUnprivileged(box.path(), [&] {
        fs::create_directories(box.path() / "read-only");
        fs::permissions(box.path() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        expectNoFile("read-only/out.jpg");
    }));
}

TEST_F(WorkerRun, AWriteThatFailsPartWayAsOnAFullDiskLeavesNoFile) {
    // A 2 KiB file size limit, with its signal ignored, fails the write half-way as a full
    // disk does: the write call returns an error and the worker goes on to its end.
    const std::string limited = "ulimit -f 4; trap '' XFSZ; exec \"$0\" \"$@\"";
    const std::vector<std::string> before = box.Listing();
    for (const std::vector<std::string>& job :
         {std::vector<std::string>{"-i", box / "in.jpg", "-o", box / "out.jpg", "-n", "90"},
          {"--one-load", "-i", box / "in.jpg", "-o", box / "thumb.jpg", "-a", "90", "20", "15", "-o",
           box / "out.jpg", "-n", "90"}}) {
        SCOPED_TRACE(job.front());
        std::vector<std::string> arguments{"-c", limited, BuiltWorker()};
        arguments.insert(arguments.end(), job.begin(), job.end());
        const WorkerOutcome outcome = WorkerProcess("/bin/sh", arguments).Finish();
        EXPECT_EQ(outcome.exitStatus, 2) << outcome.standardError;
        EXPECT_FALSE(fs::exists(box / "out.jpg"));
        fs::remove(box / "thumb.jpg");
        EXPECT_EQ(box.Listing(), before);
    }
}

TEST_F(WorkerRun, TakesRelativePathsFromItsOwnFolder) {
    // A copy of the worker in the sandbox, started from another current folder.
    fs::create_directories(box.path() / "bin");
    fs::create_directories(box.path() / "elsewhere");
    fs::copy_file(BuiltWorker(), box / "bin/process");
    fs::copy_file(box / "in.jpg", box / "bin/in.jpg");
    std::string previous = fs::current_path();
    fs::current_path(box.path() / "elsewhere");
    WorkerOutcome outcome =
        WorkerProcess(box / "bin/process", {"-i", "in.jpg", "-o", "out.jpg", "-a", "90", "30", "20"})
            .Finish();
    fs::current_path(previous);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
    std::optional<jpeg_fixture::Readback> facts = ReadJpeg(box / "bin/out.jpg");
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 30);
    EXPECT_TRUE(fs::is_empty(box.path() / "elsewhere"));
}

}  // namespace
}  // namespace worker_test
