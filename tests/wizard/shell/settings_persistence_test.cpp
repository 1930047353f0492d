#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/ProgramPlaces.h"
#include "tests/wizard/shell/support/StoreSandbox.h"
#include "wizard/shell/DefaultPageTitle.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/modGeneral.h"
#include "wizard/shell/modRegistry.h"

namespace {

namespace fs = std::filesystem;
const std::string kKeyPath = "Software\\Kelvaro\\Pictavo";

class SettingsPersistence : public ::testing::Test {
protected:
    void SetUp() override { Settings = JobSettings{}; }
    void TearDown() override { Settings = JobSettings{}; }

    void Load(const std::string& lines) {
        WriteBytes(sandbox.UserFile(), UserStoreText(lines));
        LoadSettings();
    }

    StoreSandbox sandbox;
};

TEST_F(SettingsPersistence, FirstRunGetsTheDefaults) {
    LoadSettings();
    for (const std::string* text : {&Settings.SourcePath, &Settings.StorePath, &Settings.PageTitle,
                                    &Settings.PageInfo, &Settings.Template, &Settings.TemplateType})
        EXPECT_EQ(*text, "");
    EXPECT_EQ(Settings.Quality, 70);
    EXPECT_EQ(Settings.Width, 100);
    EXPECT_EQ(Settings.Height, 74);
    EXPECT_EQ(Settings.PWidth, 500);
    EXPECT_EQ(Settings.PHeight, 330);
    EXPECT_EQ(Settings.OnExit, 1);
    for (int16_t flag : {Settings.FastAndEasy, Settings.Advanced, Settings.intMaxWidth, Settings.intMaxHeight,
                         Settings.intStretch})
        EXPECT_EQ(flag, 0);
}

TEST_F(SettingsPersistence, OnlyAZeroGetsADefaultAndQualityZeroChecksTheBox) {
    Load("\"Quality\"=dword:00000000\r\n\"OnExit\"=dword:00000000\r\n"
         "\"Width\"=dword:fffffffb\r\n\"Height\"=\"74\"\r\n\"PWidth\"=hex(2):31,00\r\n");
    EXPECT_EQ(Settings.Quality, 70);
    EXPECT_EQ(Settings.OnExit, 1);
    EXPECT_EQ(Settings.Width, -5);
    EXPECT_EQ(Settings.Height, 74);  // a text where a number belongs reads 0: the default
    EXPECT_EQ(Settings.PWidth, 500);

    Load("\"Quality\"=dword:00000032\r\n\"OnExit\"=dword:00000000\r\n");
    EXPECT_EQ(Settings.Quality, 50);
    EXPECT_EQ(Settings.OnExit, 0);
}

TEST_F(SettingsPersistence, TextFieldsOfAnotherTypeLoadEmpty) {
    Load("\"SourcePath\"=hex(2):2f,70,00\r\n\"StorePath\"=dword:00000001\r\n"
         "\"PageTitle\"=hex(1):48,69,00,58\r\n\"PageInfo\"=hex(1):4e,6f,20,4e,55,4c\r\n");
    EXPECT_EQ(Settings.SourcePath, "");
    EXPECT_EQ(Settings.StorePath, "");
    EXPECT_EQ(Settings.PageTitle, "Hi");
    EXPECT_EQ(Settings.PageInfo, "No NUL");
}

TEST_F(SettingsPersistence, SixteenBitFieldsAreSignExtendedAndOutOfRangeLoadsZero) {
    Load("\"Advanced\"=dword:ffffffff\r\n\"FastAndEasy\"=dword:ffff8000\r\n"
         "\"intStretch\"=dword:00007fff\r\n\"intMaxWidth\"=dword:00010001\r\n"
         "\"intMaxHeight\"=dword:0000ffff\r\n\"OnExit\"=dword:ffff7fff\r\n\"Quality\"=dword:00000001\r\n");
    EXPECT_EQ(Settings.Advanced, -1);
    EXPECT_EQ(Settings.FastAndEasy, -32768);
    EXPECT_EQ(Settings.intStretch, 32767);
    EXPECT_EQ(Settings.intMaxWidth, 0);
    EXPECT_EQ(Settings.intMaxHeight, 0);
    EXPECT_EQ(Settings.OnExit, 0);
}

TEST_F(SettingsPersistence, SaveWritesEveryFieldInOrderAndTheProgramDirectoryToTheMachine) {
    Settings = {"/home/u/pics/",
                "/home/u/album/",
                "Holiday",
                "<b>Info</b>",
                "Classic",
                "Web-album",
                80,
                120,
                90,
                0,
                -1,
                0,
                640,
                480,
                1,
                0,
                1};
    SaveSettings();
    EXPECT_EQ(ReadBytes(sandbox.UserFile()),
              UserStoreText("\"SourcePath\"=\"/home/u/pics/\"\r\n"
                            "\"StorePath\"=\"/home/u/album/\"\r\n"
                            "\"PageTitle\"=\"Holiday\"\r\n"
                            "\"PageInfo\"=\"<b>Info</b>\"\r\n"
                            "\"Template\"=\"Classic\"\r\n"
                            "\"TemplateType\"=\"Web-album\"\r\n"
                            "\"Quality\"=dword:00000050\r\n"
                            "\"Width\"=dword:00000078\r\n"
                            "\"Height\"=dword:0000005a\r\n"
                            "\"OnExit\"=dword:00000000\r\n"
                            "\"FastAndEasy\"=dword:ffffffff\r\n"
                            "\"Advanced\"=dword:00000000\r\n"
                            "\"PWidth\"=dword:00000280\r\n"
                            "\"PHeight\"=dword:000001e0\r\n"
                            "\"intMaxWidth\"=dword:00000001\r\n"
                            "\"intMaxHeight\"=dword:00000000\r\n"
                            "\"intStretch\"=dword:00000001\r\n"));
    EXPECT_EQ(ReadRegString(RegRoot::LocalMachine, kKeyPath, "SetupLocation"),
              platform::ExecutableDirectory().string());
    EXPECT_FALSE(platform::ExecutableDirectory().empty());

    const JobSettings saved = Settings;
    Settings = JobSettings{};
    LoadSettings();
    EXPECT_EQ(Settings.PageInfo, saved.PageInfo);
    EXPECT_EQ(Settings.FastAndEasy, -1);
    EXPECT_EQ(Settings.OnExit, 0);
    EXPECT_EQ(Settings.PHeight, 480);
    EXPECT_EQ(Settings.intStretch, 1);
}

TEST_F(SettingsPersistence, AnUnwritableMachineStoreLosesOnlySetupLocation) {
    sandbox.BlockSystemStore();
    LoadSettings();
    Settings.Advanced = -1;
    Settings.intStretch = 1;
    SaveSettings();
    Settings = JobSettings{};
    LoadSettings();
    EXPECT_EQ(Settings.Advanced, -1);
    EXPECT_EQ(Settings.intStretch, 1);
    EXPECT_EQ(ReadRegString(RegRoot::LocalMachine, kKeyPath, "SetupLocation"), "");
}

TEST_F(SettingsPersistence, TodaysDefaultTitleIsStoredEmptyAnotherDaysIsKept) {
    LoadSettings();
    Settings.PageTitle = DefaultPageTitle();
    SaveSettings();
    EXPECT_EQ(Settings.PageTitle, "");
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "PageTitle"), "");

    const std::string yesterday = DefaultPageTitle(QDate::currentDate().addDays(-1));
    Settings.PageTitle = yesterday;
    SaveSettings();
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "PageTitle"), yesterday);
    EXPECT_EQ(yesterday.rfind("Image gallery ", 0), 0u);
    EXPECT_NE(yesterday, DefaultPageTitle());
}

// Every field differs between the two, so a store mixed from both shows.
JobSettings Record(const std::string& tag, int number) {
    return {"/src-" + tag + "/",
            "/album-" + tag + "/",
            "Title " + tag,
            "Info " + tag,
            "set-" + tag,
            "style-" + tag,
            number,
            number + 1,
            number + 2,
            int16_t(number + 3),
            int16_t(number + 4),
            int16_t(number + 5),
            number + 6,
            number + 7,
            int16_t(number + 8),
            int16_t(number + 9),
            int16_t(number + 10)};
}

std::string SavedText(const JobSettings& record, const StoreSandbox& sandbox) {
    Settings = record;
    SaveSettings();
    return ReadBytes(sandbox.UserFile());
}

TEST_F(SettingsPersistence, ASaveKilledAtAnyMomentLeavesOneWholeSaveAndNoTemporaryFile) {
    const std::string first = SavedText(Record("a", 10), sandbox);
    const std::string second = SavedText(Record("b", 50), sandbox);
    std::mt19937 random(13);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                Settings = Record(i % 2 ? "a" : "b", i % 2 ? 10 : 50);
                SaveSettings();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 5000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string text = ReadBytes(sandbox.UserFile());
        ASSERT_TRUE(text == first || text == second) << "round " << round << ":\n" << text;
    }
    // The next save leaves nothing of a killed one behind, and none of its own; the lock file
    // stays beside the store.
    WriteBytes(sandbox.UserFile().string() + ".Ab12Cd", "left by a kill before the rename");
    WriteBytes(sandbox.UserFile().parent_path() / ".user.reg.xY34zW", "left by an older version");
    WriteBytes(sandbox.UserFile().parent_path() / ".partial-q7w2e9", "linked, not yet renamed");
    EXPECT_EQ(SavedText(Record("a", 10), sandbox), first);
    for (const fs::directory_entry& entry : fs::directory_iterator(sandbox.UserFile().parent_path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "user.reg" || name == "user.reg.lock") << name << " left behind";
    }
}

TEST_F(SettingsPersistence, TheUserStoreIsReplacedBeforeTheMachineStore) {
    fs::create_directories(sandbox.UserFile().parent_path());
    fs::create_directories(sandbox.SystemFile().parent_path());
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const fs::path& store : {sandbox.UserFile(), sandbox.SystemFile()})
        ASSERT_GE(inotify_add_watch(watch, store.parent_path().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    LoadSettings();
    SaveSettings();

    std::vector<std::string> replaced;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t size; (size = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len ? event->name : "";
            if (name == "user.reg" || name == "system.reg") replaced.push_back(name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(replaced, (std::vector<std::string>{"user.reg", "system.reg"}));
}

}  // namespace
