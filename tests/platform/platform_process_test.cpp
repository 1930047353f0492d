#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <thread>

#include "platform/Process.h"
#include "tests/support/TempFolder.h"

namespace {

platform::Spawned Shell(const std::string& script) {
    return platform::Spawn("/bin/sh", {"sh", "-c", script});
}

TEST(Process, TellsAnExitCodeFromAnEndBySignal) {
    struct Case {
        const char* script;
        platform::ExitStatus expected;
    };
    for (const Case& c : {Case{"exit 3", {false, 3}}, Case{"kill -TERM $$", {true, SIGTERM}}}) {
        SCOPED_TRACE(c.script);
        const platform::Spawned child = Shell(c.script);
        ASSERT_TRUE(child.Started()) << child.error;
        const std::optional<platform::ExitStatus> status = platform::WaitFor(child.id);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->signalled, c.expected.signalled);
        EXPECT_EQ(status->code, c.expected.code);
    }
}

TEST(Process, EndedSaysNothingWhileTheChildRunsAndStopEndsIt) {
    struct Case {
        const char* script;
        platform::StopRequest request;
        int signal;
    };
    // A child that ignores the polite request still ends at the forced one.
    for (const Case& c : {Case{"exec sleep 10", platform::StopRequest::Polite, SIGTERM},
                          Case{"trap '' TERM; exec sleep 10", platform::StopRequest::Forced, SIGKILL}}) {
        SCOPED_TRACE(c.script);
        const platform::Spawned child = Shell(c.script);
        ASSERT_TRUE(child.Started()) << child.error;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(platform::Ended(child.id));
        platform::Stop(child.id, c.request);
        const std::optional<platform::ExitStatus> status = platform::WaitFor(child.id);
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->signalled);
        EXPECT_EQ(status->code, c.signal);
        // Reaped: it is no child of ours any more.
        EXPECT_FALSE(platform::WaitFor(child.id));
    }
}

// The lines "Name:\tvalue" of a /proc/PID/status copy.
std::map<std::string, std::string> StatusFields(const std::filesystem::path& file) {
    std::map<std::string, std::string> fields;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        const std::size_t value = line.find_first_not_of(" \t", colon + 1);
        if (colon != std::string::npos && value != std::string::npos)
            fields[line.substr(0, colon)] = line.substr(value);
    }
    return fields;
}

TEST(Process, AChildInAGroupOfItsOwnStartsWithTheSignalStateOfAFreshProgram) {
    // As pictavo-cli holds it while workers run: SIGINT and SIGCHLD blocked, SIGPIPE ignored;
    // an ignored SIGINT stands for what a shell's background job is given.
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGCHLD);
    sigprocmask(SIG_BLOCK, &blocked, &previousMask);
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    const auto previousInt = std::signal(SIGINT, SIG_IGN);
    const std::uint64_t ours = (1u << (SIGINT - 1)) | (1u << (SIGPIPE - 1)) | (1u << (SIGCHLD - 1));

    TempFolder folder;
    for (bool ownGroup : {false, true}) {
        SCOPED_TRACE(ownGroup);
        const std::filesystem::path status = folder.path() / (ownGroup ? "own" : "shared");
        const platform::Spawned child = platform::Spawn(
            "/bin/sh", {"sh", "-c", "exec cat /proc/self/status > \"$0\"", status}, {.ownGroup = ownGroup});
        ASSERT_TRUE(child.Started()) << child.error;
        ASSERT_TRUE(platform::WaitFor(child.id));
        std::map<std::string, std::string> fields = StatusFields(status);
        const std::uint64_t held =
            std::stoull(fields["SigBlk"], nullptr, 16) | std::stoull(fields["SigIgn"], nullptr, 16);
        const int group = std::stoi(fields["NSpgid"]);
        if (ownGroup) {
            EXPECT_EQ(group, child.id);
            EXPECT_EQ(held & ours, 0u);
        } else {
            EXPECT_EQ(group, getpgrp());
            EXPECT_EQ(held & ours, ours);
        }
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGPIPE, previousPipe);
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

TEST(Process, AMissingProgramIsNotStartedAndSaysWhy) {
    const platform::Spawned child = platform::Spawn("/nonexistent/process", {"process"});
    EXPECT_FALSE(child.Started());
    EXPECT_EQ(child.error, "No such file or directory");
}

}  // namespace
