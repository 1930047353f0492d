// The built worker and the codec modules beside it: a JPEG run loads none of the libraries the
// modules hold, and a worker whose modules are missing fails their formats as it fails an
// unreadable file while it still reads the others.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/worker/imaging/support/fixture_chart.h"
#include "tests/worker/imaging/support/fixture_gif.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/fixture_tiff.h"
#include "tests/worker/imaging/support/fixture_webp.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"

namespace {

namespace fs = std::filesystem;
using fixture::Quoted;

const fs::path kBuiltWorker = fs::path(PICTAVO_BIN_DIR) / "process";

struct Outcome {
    int status = -1;     // the exit status; -1 when the worker did not exit
    std::string loaded;  // the dynamic linker's account of the libraries it loaded
    bool wrote = false;
};

// The display job, as the album build runs it.
Outcome RunWorker(const fs::path& worker, const fs::path& input, const fs::path& folder) {
    const fs::path output = folder / "out.jpg", log = folder / "loaded.txt";
    fs::remove(output);
    const int status = std::system(("LD_DEBUG=libs " + Quoted(worker) + " -i " + Quoted(input) + " -o " +
                                    Quoted(output) + " -m 70 500 330 2>" + Quoted(log))
                                       .c_str());
    const std::vector<uint8_t> text = jpeg_fixture::ReadFile(log);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end()),
            fs::exists(output)};
}

class CodecModules : public testing::Test {
protected:
    void SetUp() override {
        const fixture::Picture chart = fixture::ColourChart();
        jpeg_fixture::WriteFile(folder.path() / "in.jpg", jpeg_fixture::MakeJpeg({}));
        jpeg_fixture::WriteFile(folder.path() / "in.png", fixture::MakePng({}, chart));
        jpeg_fixture::WriteFile(folder.path() / "in.gif",
                                fixture::MakeGif(chart, chart.width, chart.height, {}));
        jpeg_fixture::WriteFile(folder.path() / "in.webp", fixture::MakeWebp(chart, true, false));
        fixture::WriteTiff(folder.path() / "in.tif", chart, {});
    }

    jpeg_fixture::TempFolder folder;
};

TEST_F(CodecModules, AJpegRunLoadsNoneOfTheWebCodecsLibraries) {
    const char* const libraries[] = {"libpng16.so", "libz.so", "libwebp.so", "libgif.so"};
    const Outcome jpeg = RunWorker(kBuiltWorker, folder.path() / "in.jpg", folder.path());
    ASSERT_EQ(jpeg.status, 0) << jpeg.loaded;
    for (const char* library : libraries)
        EXPECT_EQ(jpeg.loaded.find(library), std::string::npos) << library << " was loaded";
    // The account names them once a picture needs them.
    const Outcome png = RunWorker(kBuiltWorker, folder.path() / "in.png", folder.path());
    ASSERT_EQ(png.status, 0) << png.loaded;
    EXPECT_NE(png.loaded.find("libpng16.so"), std::string::npos) << png.loaded;
}

TEST_F(CodecModules, WithoutItsModulesTheWorkerFailsTheirFormatsAndReadsTheOthers) {
    const fs::path alone = folder.Folder("alone");
    fs::copy_file(kBuiltWorker, alone / "process");
    const struct {
        const char* input;
        int status;
    } rows[] = {{"in.png", 2}, {"in.gif", 2}, {"in.webp", 2}, {"in.tif", 2}, {"in.jpg", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        const Outcome run = RunWorker(alone / "process", folder.path() / row.input, folder.path());
        EXPECT_EQ(run.status, row.status) << run.loaded;
        EXPECT_EQ(run.wrote, row.status == 0);
    }
    // The same worker with the module beside it reads them again.
    fs::copy_file(fs::path(PICTAVO_BIN_DIR) / "pictavo-web-codecs.so", alone / "pictavo-web-codecs.so");
    for (const char* input : {"in.png", "in.gif", "in.webp"}) {
        const Outcome run = RunWorker(alone / "process", folder.path() / input, folder.path());
        EXPECT_EQ(run.status, 0) << input;
        EXPECT_TRUE(run.wrote) << input;
    }
}

}  // namespace
