// How the built worker tells of a command-line problem: a standard-error line always, a box
// from its helper in a graphical session, and never a GUI library in the worker itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/JpegFiles.h"
#include "support/WorkerProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace worker_test {
namespace {

namespace fs = std::filesystem;

const char* const kGuiLibraries[] = {"libQt6Gui", "libQt6Widgets", "libX11", "libxcb", "libwayland"};

std::string GuiLibraryIn(const std::string& text) {
    for (const char* library : kGuiLibraries)
        if (text.find(library) != std::string::npos) return library;
    return "";
}

std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    for (size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, got);
    return output;
}

TEST(WorkerMessages, TheWorkerLinksNoGuiLibrary) {
    std::string libraries = CommandOutput("ldd '" + BuiltWorker() + "'");
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(GuiLibraryIn(libraries), "") << libraries;
}

TEST(WorkerMessages, NoGuiLibraryIsLoadedOnAnyRun) {
    TempFolder box;
    WriteJpeg(box / "in.jpg", 64, 48);
    const std::vector<std::string> runs[] = {
        {"-i", box / "in.jpg", "-o", box / "out.jpg", "-a", "90", "32", "24"},
        {"-i", box / "in.jpg", "-o", box / "out.jpg"},
    };
    for (const auto& arguments : runs) {
        WorkerOutcome outcome = RunWorker(arguments, {{"LD_DEBUG", "libs"}});
        ASSERT_NE(outcome.standardError.find("calling init"), std::string::npos) << outcome.standardError;
        EXPECT_EQ(GuiLibraryIn(outcome.standardError), "");
    }
}

TEST(WorkerMessages, AGraphicalSessionGetsTheHelpersBoxWhileTheWorkerWaits) {
    WorkerProcess worker(BuiltWorker(), {"-i", "in.jpg"},
                         {{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "offscreen"}});
    pid_t helper = WaitForChild(worker.Pid());
    ASSERT_GT(helper, 0);
    std::string helperDirectory = "/proc/" + std::to_string(helper);
    EXPECT_EQ(fs::read_symlink(helperDirectory + "/exe"), fs::path(PICTAVO_BIN_DIR) / "process-message");
    std::string helperArguments = ReadBytes(helperDirectory + "/cmdline");
    EXPECT_NE(helperArguments.find(std::string("No JPG output file defined.") + '\0'), std::string::npos);

    // The box stands in the helper; the worker only waits for it.
    for (int attempt = 0; attempt < 6000 && GuiLibraryIn(ReadBytes(helperDirectory + "/maps")).empty();
         ++attempt)
        usleep(10000);
    EXPECT_EQ(GuiLibraryIn(ReadBytes(helperDirectory + "/maps")), "libQt6Gui");
    EXPECT_EQ(GuiLibraryIn(ReadBytes("/proc/" + std::to_string(worker.Pid()) + "/maps")), "");

    kill(helper, SIGTERM);  // as if the user had closed the box
    WorkerOutcome outcome = worker.Finish();
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.standardError.find("Error: No JPG output file defined.\n"), std::string::npos);
}

TEST(WorkerMessages, AMissingHelperLeavesTheStandardErrorLine) {
    TempFolder box;
    fs::copy_file(BuiltWorker(), box / "process");
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        SCOPED_TRACE(display);
        WorkerOutcome outcome =
            WorkerProcess(box / "process", {"-o", "x", "-a", "1", "2", "3"}, {{display, ":99"}}).Finish();
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_EQ(outcome.standardError, "Error: No input file defined.\n");
    }
}

}  // namespace
}  // namespace worker_test
