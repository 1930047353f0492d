// Reading a picture's file and replacing an output file, on real files: what a FIFO, a folder,
// a file cut short while it is read, a full disk and a writer killed or throwing half-way do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/InputFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class FileIo : public testing::Test {
protected:
    TempFolder folder;
    const fs::path& root = folder.path();
};

TEST_F(FileIo, OnlyARegularFileIsOpenedAndNothingWaitsForAWriter) {
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_directory(root / "folder");
    const auto start = std::chrono::steady_clock::now();
    platform::InputFile file;
    EXPECT_EQ(file.Open(root / "fifo"), std::errc::not_supported);
    EXPECT_EQ(file.Open("/dev/null"), std::errc::not_supported);
    EXPECT_EQ(file.Open(root / "folder"), std::errc::is_a_directory);
    EXPECT_EQ(file.Open(root / "missing"), std::errc::no_such_file_or_directory);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    ASSERT_FALSE(file.Open(folder.File("a.jpg", "0123456789")));
    EXPECT_EQ(file.Size(), 10u);
    char bytes[16] = {};
    size_t got = 0;
    ASSERT_FALSE(file.Read(bytes, 4, got));
    EXPECT_EQ(std::string(bytes, got), "0123");
    // Reading at an offset leaves where Read goes on alone.
    ASSERT_FALSE(file.ReadAt(7, bytes, sizeof bytes, got));
    EXPECT_EQ(std::string(bytes, got), "789");
    ASSERT_FALSE(file.Read(bytes, sizeof bytes, got));
    EXPECT_EQ(std::string(bytes, got), "456789");
}

TEST_F(FileIo, AFileCutShortWhileReadGivesFewerBytes) {
    const fs::path path = folder.File("a.jpg", std::string(1 << 20, 'x'));
    platform::InputFile file;
    ASSERT_FALSE(file.Open(path));
    fs::resize_file(path, 1000);
    std::vector<char> bytes(file.Size());
    size_t got = 0;
    ASSERT_FALSE(file.Read(bytes.data(), bytes.size(), got));
    EXPECT_EQ(file.Size(), 1u << 20);
    EXPECT_EQ(got, 1000u);
}

TEST_F(FileIo, AReplacementAppearsWholeWithTheUsualModeOrNotAtAll) {
    const fs::path path = folder.File("out.jpg", "old");
    for (platform::Durability durability : {platform::Durability::Unsynced, platform::Durability::Synced}) {
        EXPECT_FALSE(platform::ReplaceFile(
            path, [](std::FILE* file) { return std::fputs("new", file) >= 0; }, durability));
        EXPECT_EQ(ReadBytes(path), "new");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.jpg"});
    }
    const mode_t mask = umask(027);
    EXPECT_FALSE(platform::ReplaceFile(root / "fresh.jpg",
                                       [](std::FILE* file) { return std::fputs("x", file) >= 0; }));
    umask(mask);
    EXPECT_EQ(fs::status(root / "fresh.jpg").permissions(), fs::perms(0640));

    EXPECT_EQ(platform::ReplaceFile(path,
                                    [](std::FILE* file) {
                                        std::fputs("half", file);
                                        return false;
                                    }),
              std::errc::operation_canceled);
    EXPECT_EQ(platform::ReplaceFile(root / "missing-folder" / "out.jpg", [](std::FILE*) { return true; }),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"fresh.jpg", "out.jpg"}));
}

// What a child found on a full disk, as its exit status.
enum FullDiskOutcome { Refused = 0, Accepted, OldFileChanged, FileLeftBehind, NoMount = 77 };

// With the disk under the folder full (a tmpfs that only a forked child sees): replaces a file
// with `bytes` of text.
FullDiskOutcome ReplaceOnAFullDisk(const TempFolder& folder, std::size_t bytes) {
    const fs::path out = folder.path() / "out.jpg";
    const int status = OnAFullDisk(
        folder.path(), [&] { std::ofstream(out) << "old"; },
        [&] {
            const std::error_code error = platform::ReplaceFile(
                out, [&](std::FILE* file) { return std::fputs(std::string(bytes, 'x').c_str(), file) >= 0; });
            if (error != std::errc::no_space_on_device) return Accepted;
            if (ReadBytes(out) != "old") return OldFileChanged;
            if (folder.Names() != std::vector<std::string>{"filler", "out.jpg"}) return FileLeftBehind;
            return Refused;
        });
    return status < 0 ? Accepted : FullDiskOutcome(status);
}

TEST_F(FileIo, AFullDiskFailsTheReplacementAndKeepsTheOldFile) {
    // Short of the stdio buffer, the failure shows only when it is flushed; longer, while written.
    for (std::size_t bytes : {100u, 1u << 16}) {
        SCOPED_TRACE(bytes);
        const FullDiskOutcome outcome = ReplaceOnAFullDisk(folder, bytes);
        if (outcome == NoMount) GTEST_SKIP() << "mounting a tmpfs in a namespace of its own needs root";
        EXPECT_EQ(outcome, Refused);
    }
}

// The descriptors this process holds open.
std::size_t OpenDescriptors() {
    return std::size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_F(FileIo, AWriterThatThrowsLeavesNoFileAndNoDescriptorOpen) {
    const fs::path path = folder.File("out.jpg", "old");
    const std::size_t open = OpenDescriptors();
    EXPECT_THROW(platform::ReplaceFile(path,
                                       [](std::FILE* file) -> bool {
                                           std::fputs("half", file);
                                           throw std::bad_alloc();
                                       }),
                 std::bad_alloc);
    EXPECT_EQ(OpenDescriptors(), open);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.jpg"});
    EXPECT_EQ(ReadBytes(path), "old");
}

TEST_F(FileIo, AWriterKilledHalfWayLeavesNothingBehind) {
    const fs::path path = folder.File("out.jpg", "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        platform::ReplaceFile(path, [&](std::FILE* file) {
            std::fputs(std::string(1 << 20, 'x').c_str(), file);
            std::fflush(file);
            (void)!write(ready[1], "w", 1);
            pause();
            return true;
        });
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.jpg"});
    EXPECT_EQ(ReadBytes(path), "old");
}

// A writer killed on a file system without unnamed files leaves its hidden file: the album build
// removes those no live writer holds locked, and leaves the rest of the folder alone.
TEST_F(FileIo, StaleHiddenFilesGoAndOnesBeingWrittenStay) {
    for (const char* name : {".partial-a1b2c3", ".partial-held00", ".partial-x", "photo.jpg"})
        folder.File(name, "x");
    fs::create_directory(root / ".partial-folder");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        const int fd = open((root / ".partial-held00").c_str(), O_RDONLY);
        flock(fd, LOCK_EX);
        (void)!write(ready[1], "w", 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    platform::RemoveStalePartialFiles(root);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{".partial-folder", ".partial-held00", ".partial-x", "photo.jpg"}));
    // Its writer gone, the held one goes too.
    platform::RemoveStalePartialFiles(root);
    EXPECT_FALSE(fs::exists(root / ".partial-held00"));
}

}  // namespace
