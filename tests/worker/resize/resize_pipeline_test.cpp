// The pipeline end to end on real files: load, size, draw, save.
#include <gtest/gtest.h>

#include <png.h>

#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "tests/worker/imaging/support/peak_memory.h"
#include "worker/resize/modResize.h"

using namespace jpeg_fixture;

namespace {

enum class Job { Keep, Fit, Exact };

void RunJob(const std::string& in, const std::string& out, Job job, int32_t quality, int32_t width = 0,
            int32_t height = 0) {
    modResize::LoadSourcePicture(in);
    switch (job) {
    case Job::Keep:
        modResize::KeepOriginalSize();
        break;
    case Job::Fit:
        modResize::FitIntoBox(width, height);
        break;
    case Job::Exact:
        modResize::SetExactSize(width, height);
        break;
    }
    modResize::SaveResizedJpeg(out, quality);
}

std::string Jpeg(const TempFolder& folder, const std::string& name, int width, int height,
                 int orientation = 0) {
    JpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.quality = 90;
    spec.orientation = orientation;
    WriteFile(folder / name, MakeJpeg(spec));
    return folder / name;
}

::testing::AssertionResult IsJpegOfSize(const std::string& path, int width, int height) {
    if (!std::filesystem::exists(path)) return ::testing::AssertionFailure() << path << " is missing";
    const Readback back = ReadJpeg(ReadFile(path));
    if (!back.ok) return ::testing::AssertionFailure() << path << " is no whole JPEG";
    if (back.width != width || back.height != height)
        return ::testing::AssertionFailure() << path << " is " << back.width << " x " << back.height;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Pipeline, EachJobTypeWritesItsSize) {
    TempFolder folder;
    const std::string wide = Jpeg(folder, "wide.jpg", 1000, 750);
    RunJob(wide, folder / "org_wide.jpg", Job::Fit, 70, 500, 330);
    EXPECT_TRUE(IsJpegOfSize(folder / "org_wide.jpg", 440, 330));
    EXPECT_EQ((std::pair{modResize::SourceWidth, modResize::SourceHeight}), (std::pair{1000, 750}));

    const std::string small = Jpeg(folder, "small.jpg", 300, 200);
    RunJob(small, folder / "org_small.jpg", Job::Fit, 70, 500, 330);
    EXPECT_TRUE(IsJpegOfSize(folder / "org_small.jpg", 300, 200));
    RunJob(small, folder / "thumb_small.jpg", Job::Exact, 100, 500, 330);  // stretched, enlarged
    EXPECT_TRUE(IsJpegOfSize(folder / "thumb_small.jpg", 500, 330));
    const Readback back = ReadJpeg(ReadFile(folder / "thumb_small.jpg"));
    for (auto [x, y] : {std::pair{10, 10}, {490, 10}, {10, 320}, {490, 320}}) {
        const Sample expected = Quadrants(x * 300 / 500, y * 200 / 330, 300, 200);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.At(x, y)[c], expected[c], 10) << x << "," << y;
    }

    const std::string odd = Jpeg(folder, "odd.jpg", 41, 35);
    RunJob(odd, folder / "odd.out", Job::Keep, 80);
    EXPECT_TRUE(IsJpegOfSize(folder / "odd.out", 41, 35));
}

TEST(Pipeline, OrientationIsAppliedToTheOutput) {
    TempFolder folder;
    const std::string turned = Jpeg(folder, "turned.jpg", 48, 32, 6);
    RunJob(turned, folder / "out.jpg", Job::Keep, 90);
    ASSERT_TRUE(IsJpegOfSize(folder / "out.jpg", 32, 48));
    // Turned right: the stored bottom-left (blue) is now top-left.
    const auto p = ReadJpeg(ReadFile(folder / "out.jpg")).At(2, 2);
    EXPECT_LT(p[0], 40);
    EXPECT_GT(p[2], 215);
}

TEST(Pipeline, FailuresLeaveNoOutputEvenWhereOneStood) {
    TempFolder folder;
    const std::string good = Jpeg(folder, "good.jpg", 64, 48);
    WriteFile(folder / "notes.jpg", std::vector<uint8_t>(100, 'x'));
    struct Case {
        const char* name;
        std::string input;
        Job job;
        int32_t quality, width, height;
    };
    const Case cases[] = {
        {"missing input", folder / "missing.jpg", Job::Keep, 80, 0, 0},
        {"unreadable input", folder / "notes.jpg", Job::Keep, 80, 0, 0},
        {"zero width", good, Job::Exact, 80, 0, 10},
        {"negative height", good, Job::Exact, 80, 10, -3},
        {"quality above range", good, Job::Keep, 101, 0, 0},
        {"quality below range", good, Job::Keep, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string out = folder / "out.jpg";
        WriteFile(out, {'o', 'l', 'd'});
        RunJob(c.input, out, c.job, c.quality, c.width, c.height);
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
        std::vector<std::string> names = folder.Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"good.jpg", "notes.jpg"})) << c.name;
    }
    // An input that failed to load leaves the module's sizes at 0.
    modResize::LoadSourcePicture(folder / "missing.jpg");
    EXPECT_EQ((std::pair{modResize::SourceWidth, modResize::SourceHeight}), (std::pair{0, 0}));
}

TEST(Pipeline, TransparentPartsComeOutBlack) {
    TempFolder folder;
    // 30 x 20: left half opaque green, right half transparent white.
    std::vector<uint8_t> rgba(30 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const uint8_t p[4] = {uint8_t(x < 15 ? 0 : 255), 255, uint8_t(x < 15 ? 0 : 255),
                                  uint8_t(x < 15 ? 255 : 0)};
            std::copy(p, p + 4, &rgba[(size_t(y) * 30 + x) * 4]);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 30;
    image.height = 20;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, (folder / "alpha.png").c_str(), 0, rgba.data(), 0, nullptr));

    RunJob(folder / "alpha.png", folder / "alpha.jpg", Job::Exact, 95, 60, 40);
    ASSERT_TRUE(IsJpegOfSize(folder / "alpha.jpg", 60, 40));
    const Readback back = ReadJpeg(ReadFile(folder / "alpha.jpg"));
    const auto opaque = back.At(5, 20), clear = back.At(55, 20);
    EXPECT_GT(opaque[1], 230);
    EXPECT_LT(std::max({clear[0], clear[1], clear[2]}), 10);
}

TEST(Pipeline, TwentyFourMegapixelPhotoConvertsInLittleMemory) {
    TempFolder folder;
    JpegSpec spec;
    spec.width = 6000;
    spec.height = 4000;
    spec.quality = 90;
    // A photo-like mixture of gradients and grain, so that the file has a photo's size.
    spec.pixel = [](int x, int y) {
        const unsigned grain = (unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u);
        return Sample{uint8_t(x / 24 + (grain & 15)), uint8_t(y / 16 + ((grain >> 4) & 15)),
                      uint8_t((x + y) / 40), 0};
    };
    const std::string photo = folder / "photo.jpg";
    WriteFile(photo, MakeJpeg(spec));
    ASSERT_GT(std::filesystem::file_size(photo), 4u << 20);

    for (auto [job, w, h, ew, eh] :
         {std::tuple{Job::Exact, 100, 100, 100, 100}, {Job::Fit, 500, 330, 495, 330}}) {
        const std::string out = folder / "out.jpg";
        // Bindings copied into the lambda by name: clang 14 cannot capture them.
        const long peak = imaging_test::ChildPeakKilobytes(
            [&, job = job, w = w, h = h] { RunJob(photo, out, job, 80, w, h); });
        EXPECT_TRUE(IsJpegOfSize(out, ew, eh));
        // The job adds the mapped file and a DCT-scaled decode to the test's own pages, far
        // below a full-size decode (72 MB).
        EXPECT_LT(peak, 40 * 1024) << w << " x " << h;
    }
}
