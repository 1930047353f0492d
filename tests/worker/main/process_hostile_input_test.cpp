// Hostile and damaged inputs as a user's folder may hold them, given to the built worker: each
// is refused (exit status 2, no file) or converted, in under a second and within the job's
// memory budget, and the folder holds nothing else afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/JpegFiles.h"
#include "support/WorkerProcess.h"
#include "support/WorkerSandbox.h"

namespace worker_test {
namespace {

namespace fs = std::filesystem;

struct Hostile {
    const char* name;
    std::function<void(const std::string& path)> make;
    int exitStatus;      // 0 converted, 2 refused
    long peakMebibytes;  // the most the worker may use on it
};

const std::vector<Hostile>& Inputs() {
    static const std::vector<Hostile> inputs = {
        {"a FIFO, which no writer opens", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, 2, 16},
        {"1 GB of zeros named .jpg",
         [](const std::string& path) {
             WriteBytes(path, "");
             fs::resize_file(path, 1 << 30);  // sparse: no disk is used
         },
         2, 16},
    };
    return inputs;
}

TEST(HostileInput, IsRefusedOrConvertedQuicklyWithinItsBudget) {
    for (const Hostile& input : Inputs()) {
        SCOPED_TRACE(input.name);
        WorkerSandbox box;
        input.make(box.Path("in.jpg"));
        const auto start = std::chrono::steady_clock::now();
        const WorkerOutcome outcome =
            RunWorker({"-i", box.Path("in.jpg"), "-o", box.Path("out.jpg"), "-a", "100", "100", "74"});
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(outcome.exitStatus, input.exitStatus) << outcome.standardError;
        if (input.exitStatus == 0) {
            const std::optional<JpegFacts> facts = ReadJpeg(box.Path("out.jpg"));
            ASSERT_TRUE(facts);
            EXPECT_EQ(facts->width, 100);
            EXPECT_EQ(box.Listing(), (std::vector<std::string>{"in.jpg", "out.jpg"}));
        } else {
            EXPECT_EQ(box.Listing(), std::vector<std::string>{"in.jpg"});
        }
#ifndef PICTAVO_SANITIZED  // the sanitizers' shadow memory and checks change both figures
        EXPECT_LT(elapsed, std::chrono::seconds(1));
        EXPECT_LE(outcome.peakKilobytes, input.peakMebibytes * 1024);
#endif
    }
}

}  // namespace
}  // namespace worker_test
