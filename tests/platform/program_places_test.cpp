#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ProgramPlaces.h"

namespace fs = std::filesystem;

namespace {

struct LayoutCase {
    const char* name;
    std::vector<std::string> folders;  // made below the root
    std::vector<std::string> files;
    std::string program;    // the program's directory, relative to the root
    std::string templates;  // the places expected, relative to the root
    std::string worker;
};

const std::string kBin = PICTAVO_INSTALL_BINDIR;
const std::string kTemplates = PICTAVO_INSTALL_TEMPLATEDIR;
const std::string kWorker = PICTAVO_INSTALL_WORKERDIR;

const LayoutCase kLayouts[] = {
    {"build tree",
     {"build/bin/templates/light"},
     {"build/bin/process"},
     "build/bin",
     "build/bin/templates",
     "build/bin"},
    {"installed",
     {"usr/" + kBin, "usr/" + kTemplates + "/light", "usr/" + kWorker},
     {},
     "usr/" + kBin,
     "usr/" + kTemplates,
     "usr/" + kWorker},
    // A stray file where the installed sets would be is not taken for them.
    {"file in place of the installed sets",
     {"opt/" + kBin, "opt/" + fs::path(kTemplates).parent_path().string()},
     {"opt/" + kTemplates},
     "opt/" + kBin,
     "opt/" + kBin + "/templates",
     "opt/" + kBin},
    {"nothing there", {"empty/bin"}, {}, "empty/bin", "empty/bin/templates", "empty/bin"},
};

class ProgramPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pictavo-places-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(ProgramPlacesTest, FindsTheSetsAndTheWorkerForEachLayout) {
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const fs::path tree = root / layout.name;
        for (const std::string& folder : layout.folders) fs::create_directories(tree / folder);
        for (const std::string& file : layout.files) std::ofstream(tree / file) << "x";

        const platform::ProgramPlaces places = platform::PlacesOf(tree / layout.program);
        EXPECT_EQ(places.templates, tree / layout.templates);
        EXPECT_EQ(places.worker, tree / layout.worker);
    }
}

TEST_F(ProgramPlacesTest, TheWorkerFolderCanBeOverridden) {
    ::setenv("PICTAVO_WORKER_DIR", root.c_str(), 1);
    EXPECT_EQ(platform::RunningProgramPlaces().worker, root);
    ::setenv("PICTAVO_WORKER_DIR", "", 1);
    EXPECT_EQ(platform::RunningProgramPlaces().worker,
              platform::PlacesOf(platform::ExecutableDirectory()).worker);
    ::unsetenv("PICTAVO_WORKER_DIR");
}

}  // namespace
