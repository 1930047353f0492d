#include <gtest/gtest.h>

#include "wizard/generator/OutputName.h"
#include "wizard/generator/ResizeJob.h"

namespace {

TEST(OutputNames, SixEndingsInOrderWithCaseCountedThenTheNewOnesInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Photo.JPEG", "Photo.JPEG"},
        {"photo.jpeg", "photo.jpg"},
        {"a.bmp.gif", "a.jpg.jpg"},
        {"a.gif", "a.jpg"},
        {"a.jpg", "a.jpg"},
        {"scan.dib", "scan.jpg"},
        {"x.wmf", "x.jpg"},
        {"x.emf", "x.jpg"},
        {"x.Gif", "x.Gif"},
        {"my.gift.bmp", "my.jpgt.jpg"},
        {"a.jpeg.jpeg", "a.jpg.jpg"},
        {"a b.gif", "a b.jpg"},
        // The six keep their letter case; the endings listed later are made ".jpg" in any case.
        {"scan.DIB", "scan.DIB"},
        {"IMG_0001.HEIC", "IMG_0001.jpg"},
        {"a.Png", "a.jpg"},
        {"a.webp", "a.jpg"},
        {"a.heif", "a.jpg"},
        {"a.AVIF", "a.jpg"},
        {"a.jxl", "a.jpg"},
        {"scan.TIFF", "scan.jpg"},
        {"scan.tif", "scan.jpg"},
        {"DSC_1.NEF", "DSC_1.jpg"},
        {"b.png.tiff", "b.jpg.jpg"},
        {"my.pngs.Cr3", "my.jpgs.jpg"},
        {"x.EMF.png", "x.EMF.jpg"},
        {"\xc3\x89t\xc3\xa9.DNG", "\xc3\x89t\xc3\xa9.jpg"},
    };
    for (const auto& [source, output] : cases) EXPECT_EQ(OutputName(source), output) << source;
    EXPECT_EQ(ThumbnailName("a.jpg"), "thumb_a.jpg");
    EXPECT_EQ(DisplayCopyName("a.jpg"), "org_a.jpg");
}

JobSettings Simple() {
    JobSettings job;
    job.SourcePath = "C:\\Pics\\";
    job.StorePath = "D:\\Album\\";
    job.Quality = 70;
    job.Width = 100;
    job.Height = 74;
    job.PWidth = 500;
    job.PHeight = 330;
    return job;
}

TEST(JobLines, ThumbnailIsAlwaysExactSizeAtFullQuality) {
    JobSettings job = Simple();
    EXPECT_EQ(ThumbnailJob(job, "a b.gif").Line(),
              "-i C:\\Pics\\a b.gif -o D:\\Album\\thumb_a b.jpg -a 100 100 74");
    job.Advanced = -1;
    job.Width = -20;
    job.Height = 2147483647;
    job.Quality = 5;
    EXPECT_EQ(ThumbnailJob(job, "x.bmp").Line(),
              "-i C:\\Pics\\x.bmp -o D:\\Album\\thumb_x.jpg -a 100 -20 2147483647");
}

TEST(JobLines, DisplayCopyTakesTheFirstRowThatHolds) {
    struct Case {
        int16_t advanced, stretch, maxWidth, maxHeight;
        const char* conversion;
    };
    const Case cases[] = {
        {0, 1, 1, 1, " -m 70 500 330"},  // the simple mode whatever the boxes say
        {1, 1, 0, 0, " -a 70 500 330"},
        {-1, 1, 1, 0, " -a 70 500 330"},
        {1, 0, 1, 1, " -m 70 500 330"},
        {1, 0, 0, 1, " -m 70 100000 330"},
        {1, 0, 1, 0, " -m 70 500 100000"},
        {1, 0, 0, 0, " -n 70"},
        {1, 2, 1, 2, " -n 70"},
        {1, 0, -1, 1, " -n 70"},
    };
    for (const Case& c : cases) {
        JobSettings job = Simple();
        job.Advanced = c.advanced;
        job.intStretch = c.stretch;
        job.intMaxWidth = c.maxWidth;
        job.intMaxHeight = c.maxHeight;
        EXPECT_EQ(DisplayCopyJob(job, "a.gif").Line(),
                  std::string("-i C:\\Pics\\a.gif -o D:\\Album\\org_a.jpg") + c.conversion)
            << c.advanced << c.stretch << c.maxWidth << c.maxHeight;
    }
}

TEST(JobLines, ArgvHoldsEachPartWholeAndJoinsToTheLine) {
    JobSettings job = Simple();
    job.SourcePath = "/home/u/web-albums/my pics/";
    job.StorePath = "/tmp/x -o y/";
    job.Advanced = 1;
    job.Quality = -3;
    const ResizeJob resize = DisplayCopyJob(job, "-a 1.gif");
    EXPECT_EQ(resize.program, "process");
    const std::vector<std::string> argv = resize.Argv("/opt/Pictavo dir/process");
    const std::vector<std::string> expected = {"/opt/Pictavo dir/process",
                                               "-i",
                                               "/home/u/web-albums/my pics/-a 1.gif",
                                               "-o",
                                               "/tmp/x -o y/org_-a 1.jpg",
                                               "-n",
                                               "-3"};
    EXPECT_EQ(argv, expected);
    std::string joined = argv[0];
    for (std::size_t i = 1; i < argv.size(); ++i) joined += " " + argv[i];
    EXPECT_EQ(joined, "/opt/Pictavo dir/process " + resize.Line());
}

}  // namespace
