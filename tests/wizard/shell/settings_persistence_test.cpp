#include <gtest/gtest.h>

#include "platform/ProgramPlaces.h"
#include "tests/wizard/shell/support/StoreSandbox.h"
#include "wizard/shell/DefaultPageTitle.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/modGeneral.h"
#include "wizard/shell/modRegistry.h"

namespace {

const std::string kKeyPath = "Software\\Kelvaro\\Pictavo";

class SettingsPersistence : public ::testing::Test {
protected:
    void SetUp() override { Settings = JobSettings{}; }
    void TearDown() override { Settings = JobSettings{}; }

    void Load(const std::string& lines) {
        sandbox.Put(sandbox.UserFile(), UserStoreText(lines));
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
    EXPECT_EQ(sandbox.Get(sandbox.UserFile()),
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

}  // namespace
