#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "cli/ParallelConversion.h"
#include "platform/Signals.h"
#include "tests/cli/support/CliWorkerLog.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

class ConversionTest : public testing::Test {
protected:
    TempFolder sandbox;
    std::filesystem::path log = sandbox.path() / "worker.log";
    std::string source = sandbox.Folder("src").string() + "/";
    std::string target = sandbox.Folder("album").string() + "/";

    void SetUp() override {
        setenv("PICTAVO_FAKE_WORKER_LOG", log.c_str(), 1);
        setenv("PICTAVO_FAKE_WORKER_MS", "60", 1);
    }
    void TearDown() override {
        unsetenv("PICTAVO_FAKE_WORKER_LOG");
        unsetenv("PICTAVO_FAKE_WORKER_MS");
    }

    static ResizeJob Job(const std::string& input, const std::string& output) {
        ResizeJob job;
        job.input = input;
        job.output = output;
        job.numbers = {70};
        return job;
    }
    PictureWork Picture(const std::string& name, const std::string& outputName) const {
        sandbox.File("src/" + name, name);
        return {name, Job(source + name, target + "thumb_" + outputName),
                Job(source + name, target + "org_" + outputName)};
    }
    ConversionOutcome Convert(const std::vector<PictureWork>& pictures, std::size_t workers,
                              std::vector<std::size_t>* progress = nullptr, bool oneLoad = false) {
        platform::InterruptWatch watch;
        return ConvertPictures(pictures, FakeWorkerDir().string(), workers, oneLoad, watch,
                               [&](std::size_t done) {
                                   if (progress) progress->push_back(done);
                               });
    }
};

TEST_F(ConversionTest, NeverMoreWorkersThanAllowedAndAllPicturesListed) {
    std::vector<PictureWork> pictures;
    for (int i = 0; i < 12; ++i)
        pictures.push_back(Picture(std::to_string(i) + ".jpg", std::to_string(i) + ".jpg"));
    for (std::size_t workers : {1u, 3u}) {
        SCOPED_TRACE(workers);
        std::filesystem::remove(log);
        std::vector<std::size_t> progress;
        ConversionOutcome outcome = Convert(pictures, workers, &progress);
        std::vector<WorkerEvent> events = ReadWorkerLog(log);
        ASSERT_EQ(events.size(), 48u);
        EXPECT_EQ(MostAtOnce(events), static_cast<int>(workers));
        EXPECT_EQ(outcome.listed, std::vector<bool>(12, true));
        EXPECT_EQ(outcome.thumbnailNotStarted, std::vector<bool>(12, false));
        EXPECT_EQ(outcome.displayCopyNotStarted, std::vector<bool>(12, false));
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(progress.size(), 12u);
        EXPECT_EQ(progress.back(), 12u);
        for (int i = 0; i < 12; ++i) {
            std::string name = std::to_string(i) + ".jpg";
            // A picture's thumbnail is made before its display copy.
            EXPECT_EQ(InputsWriting(events, target + "thumb_" + name),
                      std::vector<std::string>{source + name});
            EXPECT_EQ(ReadBytes(target + "org_" + name), source + name + "\n");
        }
    }
}

TEST_F(ConversionTest, OneLoadRunsOneWorkerPerPictureForBothFiles) {
    std::vector<PictureWork> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(Picture(std::to_string(i) + ".jpg", std::to_string(i) + ".jpg"));
    // Two share their outputs: they still run one after the other, in listing order.
    pictures.push_back(Picture("a.gif", "a.jpg"));
    pictures.push_back(Picture("a.bmp", "a.jpg"));
    ConversionOutcome outcome = Convert(pictures, 3, nullptr, true);
    std::vector<WorkerEvent> events = ReadWorkerLog(log);
    EXPECT_EQ(events.size(), 2 * pictures.size());
    EXPECT_EQ(MostAtOnce(events), 3);
    EXPECT_FALSE(SameOutputOverlapped(events));
    EXPECT_EQ(outcome.listed, std::vector<bool>(pictures.size(), true));
    EXPECT_EQ(InputsWriting(events, target + "thumb_a.jpg"),
              (std::vector<std::string>{source + "a.gif", source + "a.bmp"}));
    for (int i = 0; i < 6; ++i) {
        std::string name = std::to_string(i) + ".jpg";
        EXPECT_EQ(ReadBytes(target + "thumb_" + name), source + name + "\n");
        EXPECT_EQ(ReadBytes(target + "org_" + name), source + name + "\n");
    }
    EXPECT_EQ(ReadBytes(target + "org_a.jpg"), source + "a.bmp\n");
}

TEST_F(ConversionTest, CollidingPicturesRunOneAfterAnotherInListingOrder) {
    std::vector<PictureWork> pictures = {Picture("a.bmp", "a.jpg"), Picture("a.gif", "a.jpg"),
                                         Picture("a.jpg", "a.jpg"), Picture("b.jpg", "b.jpg"),
                                         Picture("c.jpg", "c.jpg")};
    ConversionOutcome outcome = Convert(pictures, 8);
    std::vector<WorkerEvent> events = ReadWorkerLog(log);
    EXPECT_FALSE(SameOutputOverlapped(events));
    std::vector<std::string> order = {source + "a.bmp", source + "a.gif", source + "a.jpg"};
    EXPECT_EQ(InputsWriting(events, target + "thumb_a.jpg"), order);
    EXPECT_EQ(InputsWriting(events, target + "org_a.jpg"), order);
    EXPECT_EQ(ReadBytes(target + "org_a.jpg"), source + "a.jpg\n");
    EXPECT_EQ(ReadBytes(target + "thumb_a.jpg"), source + "a.jpg\n");
    EXPECT_EQ(outcome.listed, std::vector<bool>(5, true));
    // The other pictures did not wait for the chain.
    EXPECT_GE(MostAtOnce(events), 3);
}

TEST_F(ConversionTest, AJobThatCannotStartIsPassedOver) {
    std::vector<PictureWork> pictures = {Picture("a.jpg", "a.jpg"), Picture("b.jpg", "b.jpg")};
    pictures[0].thumbnail.program = "no-such-worker";
    ConversionOutcome outcome = Convert(pictures, 2);
    EXPECT_EQ(outcome.thumbnailNotStarted, (std::vector<bool>{true, false}));
    EXPECT_EQ(outcome.displayCopyNotStarted, (std::vector<bool>{false, false}));
    // As in the sequential build, the display copy is still made and the picture listed.
    EXPECT_EQ(outcome.listed, (std::vector<bool>{true, true}));
    EXPECT_FALSE(std::filesystem::exists(target + "thumb_a.jpg"));
    EXPECT_TRUE(std::filesystem::exists(target + "org_a.jpg"));
}

TEST_F(ConversionTest, CtrlCDuringThumbnailsLetsThemFinishAndListsNothing) {
    setenv("PICTAVO_FAKE_WORKER_MS", "1000", 1);
    std::vector<PictureWork> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(Picture(std::to_string(i) + ".jpg", std::to_string(i) + ".jpg"));
    // The Ctrl-C comes once both thumbnails run: earlier, it could find no watch installed yet
    // and end the test, or no worker started.
    std::thread interrupter([this] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadWorkerLog(log).size() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(getpid(), SIGINT);
    });
    ConversionOutcome outcome = Convert(pictures, 2);
    interrupter.join();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.listed, std::vector<bool>(6, false));
    std::vector<WorkerEvent> events = ReadWorkerLog(log);
    // The two running thumbnails were finished; nothing started after the Ctrl-C.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(target + "thumb_0.jpg"));
    EXPECT_TRUE(std::filesystem::exists(target + "thumb_1.jpg"));
}

}  // namespace
