#include <gtest/gtest.h>

#include <csignal>
#include <sys/time.h>

#include "tests/wizard/generator/support/AlbumSandbox.h"
#include "wizard/generator/runResize.h"

namespace {

namespace fs = std::filesystem;

ResizeJob Job(const fs::path& input, const fs::path& output) {
    ResizeJob job;
    job.input = input.string();
    job.output = output.string();
    job.type = 'a';
    job.numbers = {100, 4, 3};
    return job;
}

// A program that records its argv, one element a line, after a pause: runResize has waited
// when the record is there on its return.
void PutRecorder(const fs::path& program) {
    WriteBytes(program, "#!/bin/sh\nsleep 0.3\nprintf '%s\\n' \"$0\" \"$@\" > \"$0.args\"\n");
    fs::permissions(program, fs::perms::owner_all);
}

void NoOp(int) {}

TEST(RunResize, StartsTheProgramWithEachPartWholeAndWaitsThroughSignals) {
    AlbumSandbox sandbox(false);
    PutRecorder(sandbox.program / "recorder");
    const ResizeJob job = Job(sandbox.source / "a b;$(echo x).gif", sandbox.target / "thumb_a b -o.jpg");

    // Signals during the wait interrupt waitpid; the wait goes on.
    struct sigaction action {
    }, old{};
    action.sa_handler = NoOp;
    sigaction(SIGALRM, &action, &old);
    itimerval every50ms{{0, 50000}, {0, 50000}}, off{};
    setitimer(ITIMER_REAL, &every50ms, nullptr);
    runResize(sandbox.program.string(), "recorder", job);
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &old, nullptr);

    const std::string program = (sandbox.program / "recorder").string();
    EXPECT_EQ(ReadBytes(program + ".args"),
              program + "\n-i\n" + job.input + "\n-o\n" + job.output + "\n-a\n100\n4\n3\n");
}

TEST(RunResize, AProgramThatCannotBeStartedThrows) {
    AlbumSandbox sandbox(false);
    const ResizeJob job = Job(sandbox.source / "a.gif", sandbox.target / "thumb_a.jpg");
    EXPECT_THROW(runResize(sandbox.program.string(), "process", job), WorkerNotStarted);
    WriteBytes(sandbox.program / "plain", "not a program");
    EXPECT_THROW(runResize(sandbox.program.string(), "plain", job), WorkerNotStarted);
    // Executable, but no program: the start itself fails.
    WriteBytes(sandbox.program / "garbage",
               std::string("\x7f"
                           "ELF\x01\x01",
                           6));
    fs::permissions(sandbox.program / "garbage", fs::perms::owner_all);
    EXPECT_THROW(runResize(sandbox.program.string(), "garbage", job), WorkerNotStarted);
}

TEST(RunResize, TheRealWorkerMakesItsPictureBeforeTheCallReturns) {
    AlbumSandbox sandbox;
    AlbumSandbox::AddPicture(sandbox.source, "a b.gif");
    fs::create_directory(sandbox.target / "my album");
    runResize(sandbox.program.string(), "process",
              Job(sandbox.source / "a b.gif", sandbox.target / "my album" / "thumb_a b.jpg"));
    const std::string jpeg = ReadBytes(sandbox.target / "my album" / "thumb_a b.jpg");
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg.substr(0, 3), "\xff\xd8\xff");
}

}  // namespace
