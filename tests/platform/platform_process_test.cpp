#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/Process.h"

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

TEST(Process, AMissingProgramIsNotStartedAndSaysWhy) {
    const platform::Spawned child = platform::Spawn("/nonexistent/process", {"process"});
    EXPECT_FALSE(child.Started());
    EXPECT_EQ(child.error, "No such file or directory");
}

}  // namespace
