// Rebuilds of an album pictavo-cli made: only what changed is converted or written, files the
// manifest does not name are never removed, and the result is the clean build's.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "cli/AlbumManifest.h"
#include "tests/cli/support/CliJob.h"
#include "tests/cli/support/CliWorkerLog.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Album(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != kManifestName)
            files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

// The sources the worker read in the last run, sorted.
std::vector<std::string> Converted(const CliJob& job) {
    std::vector<std::string> names;
    for (const WorkerEvent& event : ReadWorkerLog(job.workerLog))
        if (event.start) names.push_back(fs::path(event.input).filename().string());
    std::sort(names.begin(), names.end());
    fs::remove(job.workerLog);
    return names;
}

using Names = std::vector<std::string>;

TEST(CliUpdate, RedoesOnlyWhatChanged) {
    CliJob job;
    job.UseFakeWorker(0);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) job.sandbox.File(std::string("src/") + name, name);
    ASSERT_EQ(job.Run().status, 0);
    EXPECT_EQ(Converted(job), (Names{"a.jpg", "b.jpg", "c.jpg"}));
    // Files of the user's that the album never made.
    job.sandbox.File("album/thumb_mine.jpg", "mine");
    job.sandbox.File("album/notes.htm", "notes");

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> options;
        Names converted;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, {}, {}},
        {"a source touched, its bytes the same",
         [&] {
             fs::last_write_time(job.source / "b.jpg",
                                 fs::file_time_type::clock::now() + std::chrono::hours(1));
         },
         {},
         {}},
        {"a source rewritten", [&] { job.sandbox.File("src/c.jpg", "c, retouched"); }, {}, {"c.jpg"}},
        {"a picture added", [&] { job.sandbox.File("src/d.jpg", "d"); }, {}, {"d.jpg"}},
        {"a file of the album deleted", [&] { fs::remove(job.target / "thumb_b.jpg"); }, {}, {"b.jpg"}},
        {"a picture gone from the source", [&] { fs::remove(job.source / "a.jpg"); }, {}, {}},
        {"the title changed", [] {}, {"--title", "Another title"}, {}},
        {"the quality changed",
         [] {},
         {"--advanced", "--quality", "90", "--title", "Another title"},
         {"b.jpg", "c.jpg", "d.jpg"}},
        // Each picture in the wizard's two runs.
        {"the wizard's two runs asked for",
         [] {},
         {"--advanced", "--quality", "90", "--title", "Another title", "--exact"},
         {"b.jpg", "b.jpg", "c.jpg", "c.jpg", "d.jpg", "d.jpg"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ProgramResult result = job.Run(step.options);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(Converted(job), step.converted);
    }
    EXPECT_EQ(ReadBytes(job.target / "thumb_mine.jpg"), "mine");
    EXPECT_EQ(ReadBytes(job.target / "notes.htm"), "notes");
    EXPECT_FALSE(fs::exists(job.target / "thumb_a.jpg"));
    EXPECT_FALSE(fs::exists(job.target / "org_a.jpg"));
    EXPECT_EQ(ListedPictures(job.target), (Names{"b.jpg", "c.jpg", "d.jpg"}));

    // The same album as a clean build of the same settings.
    CliJob clean;
    clean.UseFakeWorker(0);
    for (const char* name : {"b.jpg", "c.jpg", "d.jpg"})
        fs::copy_file(job.source / name, clean.source / name);
    ASSERT_EQ(RunCli(job.Args({"--advanced", "--quality", "90", "--title", "Another title", "--exact",
                               "--source", clean.source.string(), "--target", clean.target.string()}),
                     clean.env, clean.sandbox.path())
                  .status,
              0);
    std::map<std::string, std::string> updated = Album(job.target);
    updated.erase("thumb_mine.jpg");
    updated.erase("notes.htm");
    std::map<std::string, std::string> fresh = Album(clean.target);
    // The fake worker writes its input's path into each file.
    for (auto& [name, bytes] : fresh)
        if (bytes.starts_with(clean.source.string()))
            bytes.replace(0, clean.source.string().size(), job.source.string());
    EXPECT_EQ(updated, fresh);
}

TEST(CliUpdate, UnchangedRebuildWritesNoFile) {
    CliJob job;
    job.UseFakeWorker(0);
    job.sandbox.File("src/a.jpg", "a");
    ASSERT_EQ(job.Run().status, 0);
    std::map<std::string, fs::file_time_type> before;
    for (const auto& entry : fs::directory_iterator(job.target))
        before[entry.path().filename()] = entry.last_write_time();
    ASSERT_EQ(job.Run().status, 0);
    for (const auto& entry : fs::directory_iterator(job.target))
        EXPECT_EQ(entry.last_write_time(), before[entry.path().filename()]) << entry.path();
}

TEST(CliUpdate, ClearStartsAFreshAlbum) {
    CliJob job;
    job.UseFakeWorker(0);
    job.sandbox.File("src/a.jpg", "a");
    ASSERT_EQ(job.Run().status, 0);
    Converted(job);
    ASSERT_EQ(job.Run({"--clear"}).status, 0);
    EXPECT_EQ(Converted(job), (Names{"a.jpg"}));
}

TEST(AlbumManifest, ReadsBackWhatItWrote) {
    AlbumManifest manifest;
    manifest.workerVersion = "1.1 2000 17.5";
    manifest.entries.push_back({"tab\there%\nnew line \xff\xfe.jpg",
                                1234,
                                1798096833,
                                231613201,
                                0x2dac15d059b38ac6u,
                                {"-i a -o b -a 100 100 74", "-i a -o c -n 70"},
                                {"thumb_x.jpg", "org_x.jpg"}});
    manifest.entries.push_back({"b.jpg", 0, -5, 0, 0, {"line"}, {"o"}});
    const std::string text = ManifestText(manifest);
    EXPECT_EQ(ParseManifest(text), manifest);
    for (const std::string& damaged : {std::string(), text.substr(0, text.size() - 3),
                                       "pictavo-album 2\n" + text.substr(16), text + "picture\tx\n"}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(ParseManifest(damaged));
    }
}

}  // namespace
