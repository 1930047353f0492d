// An album from a folder of EMF (GDI and EMF+ records) and WMF pictures, made by pictavo-cli with the real worker:
// every tile and display copy is the drawing, not a blank or broken picture.
#include <QImage>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/support/CliJob.h"
#include "tests/worker/imaging/support/fixture_metafile.h"

namespace {

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

TEST(CliMetafileAlbum, EveryPictureGetsItsDrawingAsTileAndCopy) {
    CliJob job;
    Write(job.source / "chart.emf", fixture::SceneEmf().Finish());
    Write(job.source / "plus.emf", fixture::SceneEmfPlus().Finish());
    Write(job.source / "clip.wmf", fixture::SceneWmf(1440).Finish());
    // Old names in capitals keep them, as earlier albums named them.
    Write(job.source / "OLD.WMF", fixture::SceneWmf(0).Finish());
    const ProgramResult result = job.Run();
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ListedPictures(job.target),
              (std::vector<std::string>{"chart.jpg", "clip.jpg", "OLD.WMF", "plus.jpg"}));

    for (const std::string name : {"chart.jpg", "clip.jpg", "OLD.WMF", "plus.jpg"}) {
        SCOPED_TRACE(name);
        const QImage thumb(QString::fromStdString((job.target / ("thumb_" + name)).string()), "JPEG");
        const QImage copy(QString::fromStdString((job.target / ("org_" + name)).string()), "JPEG");
        ASSERT_EQ(thumb.size(), QSize(100, 74));
        // Its nominal size fits the display box, which never enlarges.
        ASSERT_EQ(copy.size(), QSize(fixture::kSceneWidth, fixture::kSceneHeight));
        for (const QImage& image : {thumb, copy}) {
            const auto at = [&](int x, int y) {
                return image.pixelColor(x * image.width() / fixture::kSceneWidth,
                                        y * image.height() / fixture::kSceneHeight);
            };
            // The red rectangle and the blue triangle; where nothing is drawn, black as for
            // the transparent parts of other pictures.
            EXPECT_GT(at(50, 35).red(), 200);
            EXPECT_LT(at(50, 35).green(), 60);
            EXPECT_GT(at(150, 25).blue(), 200);
            EXPECT_LT(at(150, 25).red(), 60);
            EXPECT_LT(at(5, 5).lightness(), 30);
        }
    }
}

}  // namespace
