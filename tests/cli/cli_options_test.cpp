#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

#include "cli/CliOptions.h"
#include "tests/support/TempFolder.h"
#include "wizard/shell/JobSettings.h"

namespace {

auto Fields(const JobSettings& j) {
    return std::tie(j.SourcePath, j.StorePath, j.PageTitle, j.PageInfo, j.Template, j.TemplateType, j.Quality,
                    j.Width, j.Height, j.OnExit, j.FastAndEasy, j.Advanced, j.PWidth, j.PHeight,
                    j.intMaxWidth, j.intMaxHeight, j.intStretch);
}

// Settings as a store might hold them, so every override shows as a change.
JobSettings Saved() {
    JobSettings job;
    job.SourcePath = "/saved/source/";
    job.StorePath = "/saved/target/";
    job.PageTitle = "Saved title";
    job.PageInfo = "Saved info";
    job.Template = "saved";
    job.TemplateType = "Single page 5 cols";
    job.Quality = 55;
    job.Width = 90;
    job.Height = 60;
    job.OnExit = 1;
    job.FastAndEasy = -1;
    job.Advanced = 0;
    job.PWidth = 640;
    job.PHeight = 480;
    job.intMaxWidth = 1;
    job.intMaxHeight = 1;
    job.intStretch = 1;
    return job;
}

struct OptionCase {
    std::vector<std::string> args;
    std::function<void(JobSettings&)> expect;  // the change from the saved settings
};

TEST(CliOptions, EachOptionChangesItsFieldsOnly) {
    const std::vector<OptionCase> cases = {
        {{}, [](JobSettings&) {}},
        {{"--source", "/a b/"}, [](JobSettings& j) { j.SourcePath = "/a b/"; }},
        {{"--target=/t"}, [](JobSettings& j) { j.StorePath = "/t"; }},
        {{"--target", "album/"},
         [](JobSettings& j) { j.StorePath = std::filesystem::current_path().string() + "/album/"; }},
        {{"--title", ""}, [](JobSettings& j) { j.PageTitle = ""; }},
        {{"--info", "two\r\nlines"}, [](JobSettings& j) { j.PageInfo = "two\r\nlines"; }},
        {{"--template", "classic"}, [](JobSettings& j) { j.Template = "classic"; }},
        {{"--style", "Web-album"}, [](JobSettings& j) { j.TemplateType = "Web-album"; }},
        {{"--advanced"},
         [](JobSettings& j) {
             j.Advanced = -1;
             j.FastAndEasy = 0;
         }},
        {{"--advanced", "--simple"},
         [](JobSettings& j) {
             j.Advanced = 0;
             j.FastAndEasy = -1;
         }},
        {{"--thumb", "120x90"},
         [](JobSettings& j) {
             j.Width = 120;
             j.Height = 90;
         }},
        {{"--max-width", "800"},
         [](JobSettings& j) {
             j.PWidth = 800;
             j.intMaxWidth = 1;
         }},
        {{"--no-max-width", "--max-height=600"},
         [](JobSettings& j) {
             j.intMaxWidth = 0;
             j.PHeight = 600;
         }},
        {{"--no-max-height"}, [](JobSettings& j) { j.intMaxHeight = 0; }},
        {{"--no-stretch"}, [](JobSettings& j) { j.intStretch = 0; }},
        {{"--no-stretch", "--stretch"}, [](JobSettings&) {}},
        {{"--quality", "100"}, [](JobSettings& j) { j.Quality = 100; }},
        {{"--quality", "1"}, [](JobSettings& j) { j.Quality = 1; }},
        {{"-j", "3", "--quiet", "--clear", "--save"}, [](JobSettings&) {}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        JobSettings job = Saved(), expected = Saved();
        ApplyOptions(ParseCommandLine(c.args), job);
        c.expect(expected);
        EXPECT_EQ(Fields(job), Fields(expected));
    }
}

TEST(CliOptions, RunOptions) {
    CliOptions defaults = ParseCommandLine({});
    EXPECT_EQ(defaults.jobs, 0u);
    EXPECT_EQ(defaults.existing, CliOptions::Existing::Ask);
    EXPECT_FALSE(defaults.quiet || defaults.save || defaults.help || defaults.version ||
                 defaults.listTemplates || defaults.listStyles);

    CliOptions given = ParseCommandLine(
        {"-j8", "-q", "--keep", "--save", "--list-templates", "--list-styles", "-h", "--version"});
    EXPECT_EQ(given.jobs, 8u);
    EXPECT_EQ(given.existing, CliOptions::Existing::Keep);
    EXPECT_TRUE(given.quiet && given.save && given.listTemplates && given.listStyles && given.help &&
                given.version);
    EXPECT_EQ(ParseCommandLine({"--jobs=2", "--clear"}).existing, CliOptions::Existing::Clear);
    EXPECT_EQ(ParseCommandLine({"--jobs", "5"}).jobs, 5u);

    EXPECT_EQ(ParseCommandLine({"--quality", "9", "--title", "x", "--stretch"}).advancedOnly,
              (std::vector<std::string>{"--quality", "--stretch"}));
}

TEST(CliOptions, InfoFileIsReadWhole) {
    TempFolder sandbox;
    std::string text = "first line\r\nsecond <b>line</b>\n";
    auto file = sandbox.File("info.txt", text);
    JobSettings job = Saved();
    ApplyOptions(ParseCommandLine({"--info", "ignored", "--info-file", file.string()}), job);
    EXPECT_EQ(job.PageInfo, text);

    EXPECT_THROW(ApplyOptions(ParseCommandLine({"--info-file", (sandbox.path() / "none").string()}), job),
                 UsageError);
}

TEST(CliOptions, BadUsageIsRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--quality", "0"},
        {"--quality", "101"},
        {"--quality", "7x"},
        {"--thumb", "100"},
        {"--thumb", "0x74"},
        {"--thumb", "100x-1"},
        {"--max-width", "0"},
        {"--max-height", "-3"},
        {"--max-width", ""},
        {"-j", "0"},
        {"--jobs", "many"},
        {"--source"},
        {"--clear", "--keep"},
        {"--frobnicate"},
        {"stray"},
        {"--quiet=yes"},
        {"--max-width", "99999999999"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_THROW(ParseCommandLine(args), UsageError);
    }
}

}  // namespace
