#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/FullDisk.h"
#include "tests/support/Unprivileged.h"
#include "tests/wizard/shell/support/StoreSandbox.h"
#include "wizard/shell/RegFile.h"
#include "wizard/shell/SettingsStore.h"
#include "wizard/shell/modRegistry.h"

namespace {

namespace fs = std::filesystem;
const std::string kKeyPath = "Software\\Kelvaro\\Pictavo";

TEST(StoreFile, ValuesOfOtherKeysAndTypesAreKept) {
    StoreSandbox sandbox;
    const std::string others = "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                               "\"Path\"=hex(2):25,48,00\r\n"
                               "\"Blob\"=hex:00,01\r\n"
                               "\"Odd\"=hex(7):61,00,00\r\n";
    WriteBytes(sandbox.UserFile(), "REGEDIT4\r\n\r\n" + others);
    WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Width", 100);
    EXPECT_EQ(ReadBytes(sandbox.UserFile()),
              "REGEDIT4\r\n\r\n" + others +
                  "\r\n[HKEY_CURRENT_USER\\Software\\Kelvaro\\Pictavo]\r\n\"Width\"=dword:00000064\r\n");
    EXPECT_FALSE(fs::exists(sandbox.UserFile().string() + ".damaged"));
}

TEST(StoreFile, ADamagedFileIsUsedAsFarAsItReadsAndCopiedAsideBeforeItIsReplaced) {
    StoreSandbox sandbox;
    const std::string damaged = UserStoreText("\"Good\"=\"kept\"\r\n"
                                              "\"Broken\"=dword:xyz\r\n"
                                              "\xff\xfe\x01 not a value\r\n"
                                              "\"Width\"=dword:00000050\r\n");
    WriteBytes(sandbox.UserFile(), damaged);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "Good"), "kept");
    EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "Broken"), 0);
    EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "Width"), 80);
    // Reading alone leaves the file as it is.
    EXPECT_EQ(ReadBytes(sandbox.UserFile()), damaged);

    WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Height", 74);
    EXPECT_EQ(ReadBytes(sandbox.UserFile().string() + ".damaged"), damaged);
    EXPECT_EQ(
        ReadBytes(sandbox.UserFile()),
        UserStoreText("\"Good\"=\"kept\"\r\n\"Width\"=dword:00000050\r\n\"Height\"=dword:0000004a\r\n"));
}

TEST(StoreFile, AConfigFolderWhoseNameIsNoUtf8IsWrittenAndRead) {
    StoreSandbox sandbox;
    const fs::path home = sandbox.root / "conf\xff\xe9";
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Width", 100);
    EXPECT_EQ(ReadBytes(home / "pictavo" / "user.reg"), UserStoreText("\"Width\"=dword:00000064\r\n"));
    EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "Width"), 100);
}

// A new user store is private and a new machine store readable by all, whatever the umask; a
// store replaced keeps the mode it was given, and a store that is a link stays one.
TEST(StoreFile, ModesAndLinksOfTheStoresAreKept) {
    StoreSandbox sandbox;
    const mode_t mask = umask(022);
    auto mode = [](const fs::path& file) {
        struct stat status {};
        return stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
    };
    WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Width", 1);
    WriteRegNumber(RegRoot::LocalMachine, kKeyPath, "Width", 1);
    EXPECT_EQ(mode(sandbox.UserFile()), 0600u);
    EXPECT_EQ(mode(sandbox.SystemFile()), 0644u);

    chmod(sandbox.UserFile().c_str(), 0640);
    WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Width", 2);
    EXPECT_EQ(mode(sandbox.UserFile()), 0640u);

    const fs::path dotfile = sandbox.root / "dotfiles" / "user.reg";
    WriteBytes(dotfile, "");
    fs::remove(sandbox.UserFile());
    fs::create_symlink(dotfile, sandbox.UserFile());
    WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Width", 3);
    EXPECT_TRUE(fs::is_symlink(sandbox.UserFile()));
    EXPECT_EQ(ReadBytes(dotfile), UserStoreText("\"Width\"=dword:00000003\r\n"));
    umask(mask);
}

TEST(StoreFile, AStoreThatCannotBeWrittenFailsSilently) {
    StoreSandbox sandbox;
    sandbox.BlockSystemStore();
    WriteRegString(RegRoot::LocalMachine, kKeyPath, "SetupLocation", "/opt/pictavo");
    WriteRegString(RegRoot::CurrentUser, kKeyPath, "SourcePath", "/pics/");
    EXPECT_EQ(ReadRegString(RegRoot::LocalMachine, kKeyPath, "SetupLocation"), "");
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "SourcePath"), "/pics/");
}

TEST(StoreFile, AFileThatCannotBeReadIsNotReplaced) {
    StoreSandbox sandbox;
    EXPECT_TRUE(RunUnprivileged(sandbox.root, [&] {
        WriteBytes(sandbox.UserFile(), UserStoreText("\"Keep\"=\"me\"\r\n"));
        fs::permissions(sandbox.UserFile(), fs::perms::none);
        WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Width", 1);
        fs::permissions(sandbox.UserFile(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "Keep"), "me");
        EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "Width"), 0);
    }));
}

TEST(StoreFile, AFullDiskFailsTheSaveAndKeepsTheOldStore) {
    StoreSandbox sandbox;
    const fs::path folder = sandbox.UserFile().parent_path();
    fs::create_directories(folder);
    const std::string old = UserStoreText("\"Keep\"=\"me\"\r\n");
    const int outcome = OnAFullDisk(
        folder, [&] { WriteBytes(sandbox.UserFile(), old); },
        [&] {
            if (WriteStoreValues(RegRoot::CurrentUser, kKeyPath, {{"Width", RegNumberValue(1)}})) return 1;
            return ReadBytes(sandbox.UserFile()) == old ? 0 : 2;
        });
    if (outcome == 77) GTEST_SKIP() << "mounting a tmpfs in a namespace of its own needs root";
    EXPECT_EQ(outcome, 0) << "1: reported as saved, 2: the old store changed";
}

TEST(StoreFile, ConcurrentWritersLoseNothingAndNeverTearTheFile) {
    StoreSandbox sandbox;
    constexpr int kProcesses = 4, kThreads = 3, kValues = 15;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([p, t] {
                    for (int v = 0; v < kValues; ++v) {
                        std::string name = "W";
                        name += std::to_string(p * 10000 + t * 100 + v);
                        WriteRegNumber(RegRoot::CurrentUser, kKeyPath, name, v);
                    }
                });
            for (std::thread& thread : threads) thread.join();
            _exit(0);
        }
        children.push_back(child);
    }
    // Meanwhile every read sees a whole file.
    for (int i = 0; i < 200; ++i) {
        const std::string text = ReadBytes(sandbox.UserFile());
        if (!text.empty()) {
            ASSERT_FALSE(ParseRegFile(text).damaged) << text;
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const RegFile file = ParseRegFile(ReadBytes(sandbox.UserFile()));
    EXPECT_FALSE(file.damaged);
    ASSERT_EQ(file.keys.size(), 1u);
    EXPECT_EQ(file.keys[0].values.size(), std::size_t{kProcesses * kThreads * kValues});
    for (const fs::directory_entry& entry : fs::directory_iterator(sandbox.UserFile().parent_path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".user.reg.")) << "left behind";
}

}  // namespace
