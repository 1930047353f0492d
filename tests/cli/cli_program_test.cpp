#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "tests/cli/support/CliJob.h"
#include "tests/cli/support/CliWorkerLog.h"
#include "tests/support/FileBytes.h"
#include "version.h"
#include "wizard/generator/FileListing.h"

namespace {

using namespace std::chrono_literals;

void Pictures(const CliJob& job, const std::vector<std::string>& names) {
    for (const std::string& name : names) job.sandbox.File("src/" + name, name);
}

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(std::to_string(10 + i) + ".jpg");
    return names;
}

// Waits until the worker log holds the given number of events matching the test.
bool WaitForLog(const CliJob& job, std::size_t count, bool start, const std::string& outputPart = "") {
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
        std::size_t seen = 0;
        for (const WorkerEvent& event : ReadWorkerLog(job.workerLog))
            seen += event.start == start && event.output.find(outputPart) != std::string::npos;
        if (seen >= count) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Waits until the process has taken a signal sent to it. Two Ctrl-Cs that both arrive before
// the program takes the first are one pending signal, which is what the kernel does with them.
bool WaitUntilTaken(pid_t pid, int signal) {
    const unsigned long long bit = 1ull << (signal - 1);
    for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        unsigned long long pending = 0;
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:"))
                pending |= std::stoull(line.substr(7), nullptr, 16);
        if (!(pending & bit)) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

TEST(CliProgram, ExitStatusesAndMessages) {
    CliJob job;
    job.UseFakeWorker(0);
    Pictures(job, {"a.jpg", "b.jpg"});
    std::string missing = (job.sandbox.path() / "missing").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {job.Args(), 0, ""},
        {job.Args({"-j", "1", "--advanced", "--thumb", "30x20", "--quality", "90", "--max-width", "80"}), 0,
         ""},
        {job.Args({"--style", "web-album"}), 2, "\"web-album\" is not one of"},
        {job.Args({"--template", "no such template"}), 2, "\"no such template\" does not exist"},
        {job.Args({"--advanced", "--quality", "101"}), 2, "from 1 to 100"},
        {job.Args({"--advanced", "--thumb", "0x74"}), 2, "at least 1"},
        {job.Args({"--advanced", "--max-height", "-4"}), 2, "at least 1"},
        {job.Args({"--quality", "50"}), 2, "--quality applies in the advanced mode only"},
        {job.Args({"--source", missing}), 2,
         "--source " + missing + ": The selected directory does not exist."},
        {job.Args({"--target", missing}), 2,
         "--target " + missing + ": The selected directory does not exist."},
        {job.Args({"--target", ""}), 2, "No folder given: use --target DIR."},
        {{"--frobnicate"}, 2, "Unknown option --frobnicate."},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::filesystem::remove_all(job.target);
        std::filesystem::create_directory(job.target);
        ProgramResult result = RunCli(c.args, job.env, job.sandbox.path());
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        if (c.status == 2) {
            EXPECT_FALSE(std::filesystem::exists(job.target / "index.htm"));
        }
    }
}

TEST(CliProgram, VersionHelpTemplatesAndStyles) {
    CliJob job;
    EXPECT_EQ(RunCli({"--version"}, job.env, job.sandbox.path()).out,
              std::string("pictavo-cli ") + PICTAVO_VERSION_TEXT + "\n");
    EXPECT_NE(RunCli({"--help"}, job.env, job.sandbox.path()).out.find("--jobs N"), std::string::npos);
    std::string expected;
    for (const std::string& name : ListDirectories(std::string(PICTAVO_BIN_DIR) + "/templates"))
        expected += name + "\n";
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(RunCli({"--list-templates"}, job.env, job.sandbox.path()).out, expected);
    EXPECT_EQ(RunCli({"--list-styles"}, job.env, job.sandbox.path()).out,
              "Web-album\nSingle page 4 cols\nSingle page 5 cols\nSingle page 6 cols\n");
}

// Folder names are bytes: a target and a config folder whose names are no UTF-8 get their files.
TEST(CliProgram, FoldersWhoseNamesAreNoUtf8AreWritten) {
    CliJob job;
    job.UseFakeWorker(0);
    Pictures(job, {"a.jpg"});
    const std::filesystem::path target = job.sandbox.Folder("hi\xffgh"),
                                config = job.sandbox.path() / "conf\xff";
    job.env["XDG_CONFIG_HOME"] = config.string();
    const ProgramResult result =
        RunCli(job.Args({"--target", target.string(), "--save"}), job.env, job.sandbox.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ListedPictures(target), std::vector<std::string>{"a.jpg"});
    for (const char* page : {"index.htm", "album.htm", "photo.htm", "photos-info.js"})
        EXPECT_TRUE(std::filesystem::exists(target / page)) << page;
    EXPECT_NE(ReadBytes(config / "pictavo" / "user.reg").find(target.string()), std::string::npos);
}

TEST(CliProgram, ATextThatCannotBeWrittenFails) {
    CliJob job;
    for (const char* option : {"--help", "--version", "--list-templates", "--list-styles"}) {
        SCOPED_TRACE(option);
        const ProgramResult result = RunCli({option}, job.env, job.sandbox.path(), "/dev/full");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "pictavo-cli: write error: No space left on device\n");
    }
}

TEST(CliProgram, AWorkerThatCannotStartIsNamedOnceAndEveryPictureExitsOne) {
    CliJob job;
    const std::filesystem::path folder = job.sandbox.Folder("workers");
    job.env["PICTAVO_WORKER_DIR"] = folder.string();
    Pictures(job, {"a.jpg", "b.gif"});
    // A file without any x bit cannot be run by root either.
    const std::pair<std::string, std::string> failures[] = {{"", "No such file or directory"},
                                                            {"#!/bin/sh\n", "Permission denied"}};
    for (const auto& [script, reason] : failures) {
        SCOPED_TRACE(reason);
        if (!script.empty()) {
            WriteBytes(folder / "process", script);
            std::filesystem::permissions(
                folder / "process", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        ProgramResult result = job.Run({"-j", "1", "--clear"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "pictavo-cli: the worker could not be started: " + (folder / "process").string() + ": " +
                      reason +
                      "\n"
                      "pictavo-cli: a.jpg: neither the thumbnail nor the display copy was written.\n"
                      "pictavo-cli: b.gif: neither the thumbnail nor the display copy was written.\n");
        // As in the wizard, pictures without their copies are left out of the album.
        EXPECT_EQ(ListedPictures(job.target), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(job.target / "index.htm"));
    }
}

TEST(CliProgram, APageThatCannotBeWrittenIsNamedAndExitsOne) {
    CliJob job;
    job.UseFakeWorker(0);
    Pictures(job, {"a.jpg"});
    // A folder where photos.js belongs cannot be replaced by a file.
    std::filesystem::create_directories(job.target / "photos.js" / "inside");
    ProgramResult result = job.Run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "pictavo-cli: photos.js could not be written.\n");
    EXPECT_TRUE(std::filesystem::exists(job.target / "index.htm"));
}

TEST(CliProgram, AtMostNWorkersAliveAtOnce) {
    for (bool exact : {false, true})
        for (int workers : {1, 3}) {
            SCOPED_TRACE(std::to_string(workers) + (exact ? " --exact" : ""));
            CliJob job;
            job.UseFakeWorker(80);
            Pictures(job, Numbered(9));
            std::vector<std::string> args = {"-j", std::to_string(workers)};
            if (exact) args.push_back("--exact");
            ProgramResult result = job.Run(args);
            EXPECT_EQ(result.status, 0) << result.err;
            std::vector<WorkerEvent> events = ReadWorkerLog(job.workerLog);
            // A start and an end a run: one run a picture, or the wizard's two with --exact.
            EXPECT_EQ(events.size(), exact ? 36u : 18u);
            EXPECT_EQ(MostAtOnce(events), workers);
            EXPECT_EQ(ListedPictures(job.target), Numbered(9));
        }
}

TEST(CliProgram, CollidingNamesAreOneChainAndTheLastListedWins) {
    CliJob job;
    job.UseFakeWorker(40);
    Pictures(job, {"a.gif", "a.jpg", "a.bmp", "b.jpg", "c.jpg"});
    ProgramResult result = job.Run({"-j", "8"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ListedPictures(job.target),
              (std::vector<std::string>{"a.jpg", "a.jpg", "a.jpg", "b.jpg", "c.jpg"}));
    std::vector<WorkerEvent> events = ReadWorkerLog(job.workerLog);
    EXPECT_FALSE(SameOutputOverlapped(events));
    std::string src = job.source.string() + "/";
    std::vector<std::string> listingOrder = {src + "a.bmp", src + "a.gif", src + "a.jpg"};
    EXPECT_EQ(InputsWriting(events, job.target.string() + "/thumb_a.jpg"), listingOrder);
    EXPECT_EQ(ReadBytes(job.target / "org_a.jpg"), src + "a.jpg\n");
    EXPECT_EQ(ReadBytes(job.target / "thumb_a.jpg"), src + "a.jpg\n");
}

TEST(CliProgram, CtrlCWritesThePagesForThePicturesDone) {
    CliJob job;
    job.UseFakeWorker(250);
    Pictures(job, Numbered(12));
    CliProcess cli(job.Args({"-j", "2"}), job.env, job.sandbox.path());
    ASSERT_TRUE(WaitForLog(job, 2, false, "thumb_"));
    kill(cli.pid(), SIGINT);
    ProgramResult result = cli.Wait();
    EXPECT_EQ(result.status, 130);
    EXPECT_NE(result.err.find("cancelled"), std::string::npos) << result.err;

    std::vector<std::string> listed = ListedPictures(job.target);
    EXPECT_GE(listed.size(), 2u);
    EXPECT_LT(listed.size(), 12u);
    std::set<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(job.target))
        if (entry.path().filename().string().starts_with("org_"))
            made.insert(entry.path().filename().string().substr(4));
    // Running workers finished; every display copy made is on the pages, and no other.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), made);
    EXPECT_TRUE(std::filesystem::exists(job.target / "index.htm"));
    EXPECT_TRUE(std::filesystem::exists(job.target / "album.htm"));
}

TEST(CliProgram, SecondCtrlCStopsTheRunningWorkers) {
    CliJob job;
    job.UseFakeWorker(20000);
    Pictures(job, Numbered(4));
    auto started = std::chrono::steady_clock::now();
    CliProcess cli(job.Args({"-j", "2"}), job.env, job.sandbox.path());
    ASSERT_TRUE(WaitForLog(job, 2, true));
    kill(cli.pid(), SIGINT);
    ASSERT_TRUE(WaitUntilTaken(cli.pid(), SIGINT));
    kill(cli.pid(), SIGINT);
    ProgramResult result = cli.Wait();
    EXPECT_EQ(result.status, 130);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(ListedPictures(job.target).empty());
    EXPECT_TRUE(std::filesystem::exists(job.target / "photos.js"));
}

TEST(CliProgram, ImageFilesInTheTarget) {
    struct Case {
        std::vector<std::string> args;
        bool removed;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--clear"}, true, ""},
        {{"--keep"}, false, ""},
        {{}, false, "No terminal to answer: they are kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CliJob job;
        job.UseFakeWorker(0);
        Pictures(job, {"a.jpg"});
        job.sandbox.File("album/old.jpg", "old");
        job.sandbox.File("album/old.bmp", "old");
        ProgramResult result = job.Run(c.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_EQ(std::filesystem::exists(job.target / "old.jpg"), !c.removed);
        EXPECT_TRUE(std::filesystem::exists(job.target / "old.bmp"));
    }
}

TEST(CliProgram, SettingsAreReadAndSavedOnlyWithSave) {
    CliJob job;
    job.UseFakeWorker(0);
    Pictures(job, {"a.jpg"});
    std::filesystem::path store = job.sandbox.path() / "config" / "pictavo" / "user.reg";
    ASSERT_EQ(job.Run({"--title", "Kept title", "--save"}).status, 0);
    std::string saved = ReadBytes(store);
    EXPECT_NE(saved.find("Kept title"), std::string::npos);

    EXPECT_EQ(job.Run({"--title", "Once only"}).status, 0);
    EXPECT_EQ(ReadBytes(store), saved);

    // Everything from the store: folders, title, template and style.
    std::filesystem::remove_all(job.target);
    std::filesystem::create_directory(job.target);
    EXPECT_EQ(RunCli({"--quiet"}, job.env, job.sandbox.path()).status, 0);
    EXPECT_NE(ReadBytes(job.target / "index.htm").find("Kept title"), std::string::npos);
    EXPECT_EQ(ReadBytes(store), saved);
}

TEST(CliProgram, ASaveThatFailsIsReportedWithExitOne) {
    CliJob job;
    job.UseFakeWorker(0);
    Pictures(job, {"a.jpg"});
    // The store's folder would have to be made below a regular file: not even root can.
    job.env["XDG_CONFIG_HOME"] = job.sandbox.File("not-a-folder", "").string() + "/config";
    ProgramResult result = job.Run({"--save"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("the settings could not be saved"), std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::exists(job.target / "index.htm"));
}

}  // namespace
