#include <QColor>
#include <QImage>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "cli/AlbumManifest.h"
#include "tests/cli/support/CliJob.h"
#include "tests/support/FileBytes.h"
#include "wizard/generator/AlbumBuild.h"

namespace {

// A picture with something in it at an awkward size, so that a wrong job shows in the bytes.
void Picture(const CliJob& job, const std::string& name, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 255 / width, y * 255 / height, 90));
    ASSERT_TRUE(image.save(QString::fromStdString((job.source / name).string()), format));
}

// The album's files; pictavo-cli's own record of how it made them is not part of the album.
std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != kManifestName)
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    return files;
}

struct AlbumCase {
    const char* what;
    std::vector<std::string> options;
    void (*advanced)(JobSettings&);
};

// The album as the generation page makes it: the unit's Prepare(), then Run(), with Yes to
// the question.
std::filesystem::path AlbumOfTheUnit(const CliJob& job, const AlbumCase& c) {
    std::filesystem::path target = job.sandbox.Folder("album-unit");
    JobSettings settings;
    settings.SourcePath = job.source.string();
    settings.StorePath = target.string();
    settings.PageTitle = "Test album";
    settings.PageInfo = "About <b>these</b>";
    settings.Template = FirstTemplate();
    settings.TemplateType = "Web-album";
    settings.Quality = 70;
    settings.Width = 100;
    settings.Height = 74;
    settings.PWidth = 500;
    settings.PHeight = 330;
    if (c.advanced) c.advanced(settings);
    int runFlag = 0;
    AlbumWindow window{[](const std::string&, const std::string&) { return true; }, [] {},
                       [](double, double) {}, &runFlag};
    AlbumBuild build(settings, platform::PlacesOf(PICTAVO_BIN_DIR), window);
    build.Prepare();
    EXPECT_TRUE(build.Run());
    return target;
}

TEST(CliAlbum, SameAlbumAsTheGenerationPageForAnyNumberOfWorkers) {
    const std::vector<AlbumCase> cases = {
        {"simple mode", {"--simple"}, nullptr},
        {"advanced mode",
         {"--advanced", "--thumb", "41x29", "--max-width", "50", "--no-max-height", "--no-stretch",
          "--quality", "85"},
         [](JobSettings& j) {
             j.Advanced = -1;
             j.Width = 41;
             j.Height = 29;
             j.PWidth = 50;
             j.intMaxWidth = 1;
             j.Quality = 85;
         }},
    };
    for (const AlbumCase& c : cases) {
        SCOPED_TRACE(c.what);
        CliJob job;
        Picture(job, "b.jpg", 35, 39, "JPG");
        Picture(job, "a.bmp", 41, 35, "BMP");
        Picture(job, "a.jpg", 64, 40, "JPG");  // the same output name as a.bmp
        Picture(job, "Photo.JPEG", 17, 90, "JPG");
        Picture(job, "c.jpeg", 90, 17, "JPG");
        Picture(job, "Shot.PNG", 23, 31, "PNG");
        job.sandbox.File("src/broken.jpg", "not a picture");

        std::filesystem::path unit = AlbumOfTheUnit(job, c);
        for (const char* workers : {"1", "8"}) {
            SCOPED_TRACE(workers);
            std::filesystem::path target = job.sandbox.Folder(std::string("album-j") + workers);
            std::vector<std::string> args =
                job.Args({"--target", target.string(), "--info", "About <b>these</b>", "-j", workers});
            args.insert(args.end(), c.options.begin(), c.options.end());
            ProgramResult result = RunCli(args, job.env, job.sandbox.path());
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err,
                      "pictavo-cli: broken.jpg: neither the thumbnail nor the display copy was written.\n");
            EXPECT_EQ(Tree(target), Tree(unit));
        }
        EXPECT_EQ(ListedPictures(unit),
                  (std::vector<std::string>{"a.jpg", "a.jpg", "b.jpg", "c.jpg", "Photo.JPEG", "Shot.jpg"}));
        EXPECT_TRUE(std::filesystem::exists(unit / "org_Photo.JPEG"));
        EXPECT_TRUE(std::filesystem::exists(unit / "thumb_Shot.jpg"));
    }
}

TEST(CliAlbum, LargeCopiesFitTheirBoxNeverEnlargedAndTheFactsOfferThem) {
    CliJob job;
    Picture(job, "wide.jpg", 90, 40, "JPG");
    Picture(job, "small.jpg", 20, 10, "JPG");
    auto size = [&](const char* name) {
        const QImage image(QString::fromStdString((job.target / name).string()));
        return std::make_pair(image.width(), image.height());
    };
    // An album made without them first: the update that asks for them makes them.
    ASSERT_EQ(job.Run().status, 0);
    EXPECT_FALSE(std::filesystem::exists(job.target / "large_wide.jpg"));
    for (const char* form : {"--exact", "-j2"}) {
        SCOPED_TRACE(form);
        ProgramResult result = job.Run({"--large", "60x60", form});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(size("large_wide.jpg"), std::make_pair(60, 27));
        EXPECT_EQ(size("large_small.jpg"), std::make_pair(20, 10));
        const std::string facts = ReadBytes(job.target / "photos-info.js");
        EXPECT_NE(facts.find("large: [60, 27]"), std::string::npos) << facts;
        EXPECT_NE(facts.find("large: [20, 10]"), std::string::npos) << facts;
        ASSERT_EQ(job.Run({"--clear"}).status, 0);
    }
}

// A worker killed where the target has no unnamed files leaves its hidden file behind: the next
// build removes it, and leaves alone one that a live writer holds.
TEST(CliAlbum, AKilledWritersHiddenFileGoesAndALiveOnesStays) {
    CliJob job;
    Picture(job, "a.jpg", 35, 39, "JPG");
    const std::filesystem::path killed = job.sandbox.File("album/.partial-k1ll3d", "left by a killed worker");
    const std::filesystem::path live = job.sandbox.File("album/.partial-l1v3ly", "being written");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        flock(open(live.c_str(), O_RDONLY), LOCK_EX);
        (void)!write(ready[1], "w", 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const ProgramResult result = job.Run();
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(live));
}

}  // namespace
