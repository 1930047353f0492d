#include <gtest/gtest.h>

#include <functional>

#include "tests/support/Unprivileged.h"
#include "tests/wizard/generator/support/AlbumSandbox.h"
#include "wizard/generator/AlbumBuild.h"
#include "wizard/generator/PageOutput.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const char* const kQuestion =
    "There are already image files stored in the target directory. Should they be removed?";

// Drives a build as the generation page does and records what the build asked of it.
class AlbumBuilds : public ::testing::Test {
protected:
    bool Build(bool answer = true) {
        AlbumWindow window;
        window.AskYesNo = [this, answer](const std::string& text, const std::string& title) {
            questions.push_back(title + ": " + text);
            return answer;
        };
        window.ProcessEvents = [this] {
            ++events;
            if (events == cancelAtEvent) runFlag = 0;
        };
        window.ShowProgress = [this](double value, double maximum) { progress.emplace_back(value, maximum); };
        window.RunFlag = &runFlag;
        AlbumBuild build(job, platform::PlacesOf(sandbox.program), window);
        build.Prepare();
        const bool complete = build.Run();
        generated = build.Generated();
        shortfall = build.Shortfall();
        return complete;
    }

    bool Made(const std::string& name) const { return fs::exists(sandbox.target / name); }

    AlbumSandbox sandbox;
    JobSettings job = sandbox.Job();
    int runFlag = 0;
    int events = 0;
    int cancelAtEvent = -1;
    Names questions, generated;
    AlbumShortfall shortfall;
    std::vector<std::pair<double, double>> progress;
};

TEST_F(AlbumBuilds, AnEmptyTargetGetsNoQuestionAndTheWholeAlbum) {
    AlbumSandbox::AddPicture(sandbox.source, "b.JPG", "tiny.jpg");
    AlbumSandbox::AddPicture(sandbox.source, "a.gif");
    AlbumSandbox::AddPicture(sandbox.source, "c d.bmp", "tiny.bmp");
    WriteBytes(sandbox.source / "notes.txt", "not a picture");

    EXPECT_TRUE(Build());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(job.SourcePath, sandbox.source.string() + "/");
    EXPECT_EQ(job.StorePath, sandbox.target.string() + "/");
    EXPECT_EQ(generated, (Names{"a.jpg", "b.JPG", "c d.jpg"}));
    EXPECT_EQ(
        AlbumSandbox::Names(sandbox.target),
        (Names{"album.htm", "index.htm", "mini.js", "org_a.jpg", "org_b.JPG", "org_c d.jpg", "photo.htm",
               "photos-info.js", "photos.js", "pixel.gif", "thumb_a.jpg", "thumb_b.JPG", "thumb_c d.jpg"}));
    EXPECT_EQ(ReadBytes(sandbox.target / "thumb_c d.jpg").substr(0, 2), "\xff\xd8");
    EXPECT_EQ(progress, (std::vector<std::pair<double, double>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(events, 6);
    EXPECT_EQ(runFlag, 1);
    // The simple mode's fixed values replace the user's.
    EXPECT_EQ(job.Quality, 70);
    EXPECT_EQ(job.PWidth, 500);
}

TEST_F(AlbumBuilds, PicturesTheRuleDoesNotDeleteStillBringTheQuestion) {
    for (const Names& kept :
         {Names{"old.bmp", "old.jpeg", "old.emf"}, Names{"old.png"}, Names{"IMG_1.HEIC"}}) {
        for (const std::string& name : kept) WriteBytes(sandbox.target / name, "x");
        questions.clear();
        EXPECT_TRUE(Build(true));
        EXPECT_EQ(questions, (Names{std::string("Question: ") + kQuestion})) << kept[0];
        for (const std::string& name : kept) EXPECT_TRUE(Made(name)) << name;
        for (const std::string& name : kept) fs::remove(sandbox.target / name);
    }
}

TEST_F(AlbumBuilds, PhoneCameraAndWebPicturesAreListed) {
    const Names sources = {"a.png", "b.WEBP", "c.wmf",  "d.dib", "IMG_1.HEIC", "f.heif", "g.avif",
                           "h.jxl", "i.TIF",  "j.tiff", "k.dng", "l.CR2",      "m.cr3",  "n.nef",
                           "o.arw", "p.orf",  "q.rw2",  "r.raf", "s.pef",      "t.SRW"};
    for (const std::string& name : sources) WriteBytes(sandbox.source / name, "");
    AlbumSandbox::AddPicture(sandbox.source, "a.png", "tiny.png");
    WriteBytes(sandbox.source / "u.psd", "");

    EXPECT_TRUE(Build());
    // Every one is taken up; the empty files the worker cannot convert are left out and named.
    EXPECT_EQ(generated, (Names{"a.jpg"}));
    EXPECT_EQ(
        shortfall.unconverted,
        (Names{"b.WEBP", "c.wmf", "d.dib", "f.heif", "g.avif", "h.jxl", "i.TIF", "IMG_1.HEIC", "j.tiff",
               "k.dng", "l.CR2", "m.cr3", "n.nef", "o.arw", "p.orf", "q.rw2", "r.raf", "s.pef", "t.SRW"}));
    // The worker already reads PNG: it reaches the album as a picture.
    EXPECT_EQ(ReadBytes(sandbox.target / "thumb_a.jpg").substr(0, 2), "\xff\xd8");
}

TEST_F(AlbumBuilds, YesDeletesByPatternAndNoKeepsEverything) {
    const Names old = {"a.htm", "b.JPG", "c.gif", "d.js", "e.bmp", "f.html", "notes.txt"};
    for (const std::string& name : old) WriteBytes(sandbox.target / name, "x");
    Build(false);
    for (const std::string& name : old) EXPECT_TRUE(Made(name)) << name;

    questions.clear();
    Build(true);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(AlbumSandbox::Names(sandbox.target),
              (Names{"album.htm", "e.bmp", "f.html", "index.htm", "mini.js", "notes.txt", "photo.htm",
                     "photos-info.js", "photos.js", "pixel.gif"}));
}

TEST_F(AlbumBuilds, TheSourceFolderAsTargetKeepsTheUsersPictures) {
    AlbumSandbox::AddPicture(sandbox.source, "a.jpg", "tiny.jpg");
    AlbumSandbox::AddPicture(sandbox.source, "b.gif");
    AlbumSandbox::AddPicture(sandbox.source, "c.bmp", "tiny.bmp");
    // An earlier album of these pictures in the same folder.
    for (const char* name : {"thumb_a.jpg", "org_b.jpg", "large_c.jpg", "index.htm", "photo.htm", "photos.js",
                             "mini.js", "pixel.gif"})
        WriteBytes(sandbox.source / name, "old");
    // The user's own files that only look like an album's: no picture here has them as copies.
    const Names users = {"org_chart.jpg", "thumb_up.gif", "large_print.jpg", "menu.js", "banner.htm"};
    for (const std::string& name : users) WriteBytes(sandbox.source / name, "the user's " + name);
    const std::string userJpeg = ReadBytes(sandbox.source / "a.jpg");
    // The same folder, spelled another way.
    job.StorePath = (sandbox.target / ".." / "source").string() + "/";

    EXPECT_TRUE(Build(true));
    EXPECT_EQ(questions.size(), 1u);
    // Files that are no pictures are named, left out, and kept.
    EXPECT_EQ(generated, (Names{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(shortfall.unconverted, (Names{"large_print.jpg", "org_chart.jpg", "thumb_up.gif"}));
    EXPECT_EQ(ReadBytes(sandbox.source / "a.jpg"), userJpeg);
    EXPECT_TRUE(fs::exists(sandbox.source / "b.gif"));
    EXPECT_FALSE(fs::exists(sandbox.source / "large_c.jpg"));
    EXPECT_NE(ReadBytes(sandbox.source / "thumb_a.jpg"), "old");
    EXPECT_NE(ReadBytes(sandbox.source / "org_b.jpg"), "old");
    EXPECT_TRUE(fs::exists(sandbox.source / "thumb_b.jpg"));
    for (const std::string& name : users) EXPECT_EQ(ReadBytes(sandbox.source / name), "the user's " + name);
    EXPECT_NE(ReadBytes(sandbox.source / "index.htm"), "old");
}

TEST_F(AlbumBuilds, PicturesWithOneOutputNameAreBothConvertedAndListed) {
    AlbumSandbox::AddPicture(sandbox.source, "a.gif");
    AlbumSandbox::AddPicture(sandbox.source, "a.jpg", "tiny.jpg");
    EXPECT_TRUE(Build());
    EXPECT_EQ(generated, (Names{"a.jpg", "a.jpg"}));
    EXPECT_TRUE(Made("org_a.jpg"));
    EXPECT_EQ(
        ReadBytes(sandbox.target / "photos.js"),
        "var varPictures = new Array();\r\nvarPictures[0] = 'org_a.jpg'\r\nvarPictures[1] = 'org_a.jpg'\r\n");
}

TEST_F(AlbumBuilds, CancelDuringAThumbnailLeavesThatPictureOut) {
    for (const char* name : {"a.gif", "b.gif", "c.gif"}) AlbumSandbox::AddPicture(sandbox.source, name);
    cancelAtEvent = 3;  // after b's thumbnail
    EXPECT_FALSE(Build());
    EXPECT_EQ(generated, (Names{"a.jpg"}));
    EXPECT_TRUE(Made("thumb_b.jpg"));
    EXPECT_FALSE(Made("org_b.jpg"));
    EXPECT_FALSE(Made("thumb_c.jpg"));
    EXPECT_EQ(progress.back(), (std::pair<double, double>{2, 4}));
    EXPECT_EQ(ReadBytes(sandbox.target / "photos.js"),
              "var varPictures = new Array();\r\nvarPictures[0] = 'org_a.jpg'\r\n");
}

TEST_F(AlbumBuilds, CancelDuringADisplayCopyFinishesThatPicture) {
    for (const char* name : {"a.gif", "b.gif", "c.gif"}) AlbumSandbox::AddPicture(sandbox.source, name);
    cancelAtEvent = 4;  // after b's display copy
    EXPECT_FALSE(Build());
    EXPECT_EQ(generated, (Names{"a.jpg", "b.jpg"}));
    EXPECT_TRUE(Made("org_b.jpg"));
    EXPECT_FALSE(Made("thumb_c.jpg"));
    EXPECT_EQ(progress, (std::vector<std::pair<double, double>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(Made("album.htm"));
}

TEST_F(AlbumBuilds, ACancelBeforeTheBuildStartsHasNoEffect) {
    AlbumSandbox::AddPicture(sandbox.source, "a.gif");
    runFlag = 0;
    EXPECT_TRUE(Build());
    EXPECT_EQ(generated, (Names{"a.jpg"}));
}

TEST_F(AlbumBuilds, PicturesTheWorkerDidNotConvertAreLeftOutAndNamed) {
    AlbumSandbox::AddPicture(sandbox.source, "b.jpg", "tiny.jpg");
    WriteBytes(sandbox.source / "broken.gif", "GIF89a cut short");
    EXPECT_TRUE(Build());
    EXPECT_EQ(generated, (Names{"b.jpg"}));
    EXPECT_EQ(shortfall.unconverted, (Names{"broken.gif"}));
    EXPECT_EQ(shortfall.workerNotStarted, "");
    EXPECT_EQ(ReadBytes(sandbox.target / "photos.js"),
              "var varPictures = new Array();\r\nvarPictures[0] = 'org_b.jpg'\r\n");
    EXPECT_EQ(ReadBytes(sandbox.target / "album.htm").find("broken"), std::string::npos);

    // Without a worker that starts nothing is converted: old copies from an earlier build do not
    // count. Why it did not start is kept once. A file without any x bit fails for root too.
    const fs::path worker = sandbox.program / "process";
    fs::remove(worker);
    const std::pair<std::function<void()>, std::string> failures[] = {
        {[] {}, "No such file or directory"},
        {[&] {
             WriteBytes(worker, "#!/bin/sh\n");
             fs::permissions(worker, fs::perms::owner_read | fs::perms::owner_write);
         },
         "Permission denied"},
    };
    for (const auto& [makeWorker, reason] : failures) {
        makeWorker();
        EXPECT_TRUE(Build(false));
        EXPECT_TRUE(generated.empty());
        EXPECT_EQ(shortfall.unconverted, (Names{"b.jpg", "broken.gif"}));
        EXPECT_EQ(shortfall.workerNotStarted, worker.string() + ": " + reason);
        EXPECT_TRUE(Made("thumb_b.jpg"));
    }
}

TEST_F(AlbumBuilds, FoldersOfMoreThan32767PicturesWork) {
    // The counts are what is tested, not the pictures: each failed start is quicker than a run.
    fs::remove(sandbox.program / "process");
    constexpr int kPictures = 32769;  // a count and a last position past 16 bits
    Names names;
    for (int i = 0; i < kPictures; ++i) {
        std::string name = "p";
        name += std::to_string(100000 + i);
        WriteBytes(sandbox.source / (name + ".gif"), "");
        names.push_back(name + ".jpg");
    }
    EXPECT_TRUE(Build());
    ASSERT_EQ(shortfall.unconverted.size(), std::size_t{kPictures});
    EXPECT_EQ(shortfall.unconverted.back(), "p132768.gif");
    EXPECT_EQ(progress.front(), (std::pair<double, double>{0, kPictures + 1}));
    EXPECT_EQ(progress[progress.size() - 2], (std::pair<double, double>{kPictures, kPictures + 1}));
    EXPECT_EQ(PicturesScript(names).back(), "varPictures[32768] = 'org_p132768.jpg'");
}

TEST_F(AlbumBuilds, ASourceThatCannotBeListedGivesAnEmptyAlbum) {
    job.SourcePath = (sandbox.root / "missing").string();
    EXPECT_TRUE(Build());
    EXPECT_TRUE(generated.empty());
    EXPECT_EQ(progress, (std::vector<std::pair<double, double>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(ReadBytes(sandbox.target / "photos.js"), "var varPictures = new Array();\r\n");
}

TEST_F(AlbumBuilds, AnEmptyFolderNameWritesNothingAnywhere) {
    // The current folder has pictures and would receive the album: nothing may touch it.
    const fs::path before = fs::current_path();
    const fs::path current = sandbox.root / "current";
    fs::create_directories(current);
    AlbumSandbox::AddPicture(current, "elsewhere.gif");
    AlbumSandbox::AddPicture(sandbox.source, "a.gif");
    fs::current_path(current);
    for (const auto& [source, store] : {std::pair{std::string(), sandbox.target.string()},
                                        std::pair{sandbox.source.string(), std::string()}}) {
        job.SourcePath = source;
        job.StorePath = store;
        EXPECT_TRUE(Build());
        EXPECT_TRUE(shortfall.noFolder);
        EXPECT_TRUE(generated.empty());
        EXPECT_EQ(AlbumSandbox::Names(current), (Names{"elsewhere.gif"}));
        EXPECT_TRUE(AlbumSandbox::Names(sandbox.target).empty());
    }
    fs::current_path(before);
    EXPECT_EQ(AlbumSandbox::Names(sandbox.source), (Names{"a.gif"}));
}

TEST_F(AlbumBuilds, APageThatCannotBeWrittenKeepsTheOldOneAndIsNamed) {
    AlbumSandbox::AddPicture(sandbox.source, "a.gif");
    // A folder where a file of the album belongs cannot be replaced by a file.
    fs::create_directories(sandbox.target / "photos.js" / "inside");
    fs::create_directories(sandbox.target / "photos-info.js" / "inside");
    EXPECT_TRUE(RunUnprivileged(sandbox.root, [&] {
        EXPECT_TRUE(Build());
        EXPECT_EQ(shortfall.unwritten, (Names{"photos.js", "photos-info.js"}));
        const std::string entry = ReadBytes(sandbox.target / "index.htm");

        // In a folder that may not be changed, each page that changed is named and its old
        // version stays whole; what holds its bytes already needs no writing.
        job.PageTitle = "Another title";
        fs::permissions(sandbox.target, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(Build());
        fs::permissions(sandbox.target, fs::perms::owner_all);
        EXPECT_EQ(shortfall.unwritten,
                  (Names{"photo.htm", "photos.js", "album.htm", "index.htm", "photos-info.js"}));
        EXPECT_EQ(ReadBytes(sandbox.target / "index.htm"), entry);
        EXPECT_EQ(AlbumSandbox::Names(sandbox.target).size(), 9u) << "a file was left behind";
    }));
}

TEST_F(AlbumBuilds, TheAdvancedModeKeepsTheUsersValues) {
    job.Advanced = -1;
    job.Quality = 55;
    job.PWidth = 40;
    job.PHeight = 30;
    job.intStretch = 1;
    AlbumSandbox::AddPicture(sandbox.source, "a.gif");
    EXPECT_TRUE(Build());
    EXPECT_EQ(job.Quality, 55);
    EXPECT_EQ(job.PWidth, 40);
    EXPECT_EQ(job.intStretch, 1);
    EXPECT_TRUE(Made("org_a.jpg"));
}

}  // namespace
