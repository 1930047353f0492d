#include <exiv2/exiv2.hpp>
#include <functional>
#include <gtest/gtest.h>

#include "tests/wizard/generator/support/AlbumSandbox.h"
#include "wizard/generator/AlbumBuild.h"
#include "wizard/generator/AlbumFacts.h"
#include "wizard/generator/TextFile.h"

namespace {

namespace fs = std::filesystem;

// A copy of the fixture JPEG carrying the metadata that `fill` puts into it.
fs::path PictureWith(const fs::path& folder, const std::string& name,
                     const std::function<void(Exiv2::Image&)>& fill) {
    AlbumSandbox::AddPicture(folder, name, "tiny.jpg");
    auto image = Exiv2::ImageFactory::open((folder / name).string());
    image->readMetadata();
    fill(*image);
    image->writeMetadata();
    return folder / name;
}

class AlbumFactsTest : public ::testing::Test {
protected:
    PictureFacts FactsOf(const std::function<void(Exiv2::Image&)>& fill) {
        const fs::path source = PictureWith(sandbox.source, "p.jpg", fill);
        return ReadPictureFacts(source.string(), sandbox.target.string(), "p.jpg", false);
    }
    AlbumSandbox sandbox{false};
};

TEST_F(AlbumFactsTest, DateCameraAndCaptionComeFromWhicheverBlockHasThem) {
    struct Case {
        const char* what;
        std::function<void(Exiv2::Image&)> fill;
        std::string taken, camera, caption;
    };
    const Case cases[] = {
        {"EXIF",
         [](Exiv2::Image& i) {
             i.exifData()["Exif.Photo.DateTimeOriginal"] = "2024:09:14 16:03:11";
             i.exifData()["Exif.Image.Make"] = "Canon";
             i.exifData()["Exif.Image.Model"] = "Canon EOS 5D";
             i.exifData()["Exif.Image.ImageDescription"] = "Low tide  ";
         },
         "2024-09-14T16:03:11", "Canon EOS 5D", "Low tide"},
        {"XMP over IPTC over EXIF",
         [](Exiv2::Image& i) {
             i.exifData()["Exif.Image.ImageDescription"] = "from EXIF";
             i.iptcData()["Iptc.Application2.Caption"] = "from IPTC";
             i.xmpData()["Xmp.dc.description"] = "lang=x-default Fête à Öland";
             i.xmpData()["Xmp.exif.DateTimeOriginal"] = "2023-05-01T08:30:00+02:00";
         },
         "2023-05-01T08:30:00", "", "Fête à Öland"},
        {"IPTC, a maker not in the model",
         [](Exiv2::Image& i) {
             i.iptcData()["Iptc.Application2.Caption"] = "from IPTC";
             i.iptcData()["Iptc.Application2.DateCreated"] = "2022-12-24";
             i.exifData()["Exif.Image.Make"] = "SONY";
             i.exifData()["Exif.Image.Model"] = "ILCE-7M3";
         },
         "2022-12-24", "SONY ILCE-7M3", "from IPTC"},
        {"a camera's own filler, zeros for a date, Latin-1",
         [](Exiv2::Image& i) {
             i.exifData()["Exif.Image.ImageDescription"] = "OLYMPUS DIGITAL CAMERA";
             i.exifData()["Exif.Photo.DateTimeOriginal"] = "0000:00:00 00:00:00";
             i.exifData()["Exif.Image.Make"] = "NIKON CORPORATION";
             i.exifData()["Exif.Image.Model"] = "NIKON D750 \xE9t\xE9";
         },
         "", "NIKON D750 été", ""},
        {"nothing", [](Exiv2::Image&) {}, "", "", ""},
    };
    for (const Case& c : cases) {
        const PictureFacts facts = FactsOf(c.fill);
        EXPECT_EQ(facts.taken, c.taken) << c.what;
        EXPECT_EQ(facts.camera, c.camera) << c.what;
        EXPECT_EQ(facts.caption, c.caption) << c.what;
    }
}

TEST_F(AlbumFactsTest, ACopysSizeIsReadFromItsFileAndAMissingOneHasNone) {
    const fs::path source = PictureWith(sandbox.source, "p.jpg", [](Exiv2::Image&) {});
    AlbumSandbox::AddPicture(sandbox.target, "thumb_p.jpg", "tiny.jpg");
    const PictureFacts facts = ReadPictureFacts(source.string(), sandbox.target.string(), "p.jpg", true);
    ASSERT_TRUE(facts.thumbnail.has_value());
    EXPECT_GT(facts.thumbnail->width, 0);
    EXPECT_EQ(facts.displayCopy, std::nullopt);
    EXPECT_EQ(facts.largeCopy, std::nullopt);
}

TEST_F(AlbumFactsTest, ADamagedOrMissingSourceGivesNoTextsButItsCopiesSizes) {
    const std::string jpeg = ReadBytes(AlbumSandbox::Fixtures() / "pictures" / "tiny.jpg");
    WriteBytes(sandbox.source / "cut.jpg", jpeg.substr(0, jpeg.size() / 3));
    const char noise[] = "\xFF\xD8\xFF\xE1\xFF\xFF"
                         "Exif\0\0garbage";
    WriteBytes(sandbox.source / "noise.jpg", std::string(noise, sizeof noise - 1));
    AlbumSandbox::AddPicture(sandbox.target, "org_cut.jpg", "tiny.jpg");
    for (const char* name : {"cut.jpg", "noise.jpg", "gone.jpg"}) {
        const PictureFacts facts =
            ReadPictureFacts((sandbox.source / name).string(), sandbox.target.string(), name, false);
        EXPECT_EQ(facts.taken + facts.camera + facts.caption, "") << name;
        EXPECT_EQ(facts.displayCopy.has_value(), std::string(name) == "cut.jpg") << name;
    }
}

TEST(AlbumFactsScript, TextsAreEscapedAsInThePictureListAndUnknownsLeftOut) {
    PictureFacts full;
    full.thumbnail = PixelSize{100, 74};
    full.displayCopy = PixelSize{500, 375};
    full.taken = "2024-09-14T16:03:11";
    full.camera = "Canon EOS 5D";
    full.caption = "it's \"here\"\r\n</script>\\";
    EXPECT_EQ(
        FactsScript({full, PictureFacts{}}),
        (std::vector<std::string>{
            "var varPictureFacts = new Array();",
            "varPictureFacts[0] = { thumb: [100, 74], display: [500, 375], taken: '2024-09-14T16:03:11', "
            "camera: 'Canon EOS 5D', caption: 'it\\'s \\\"here\\\"\\x0D\\x0A\\x3C/script>\\\\' };",
            "varPictureFacts[1] = { };"}));
}

TEST(AlbumFactsBuild, TheBuildWritesAFactsLinePerListedPictureInTheListsOrder) {
    AlbumSandbox sandbox;
    PictureWith(sandbox.source, "b.jpg", [](Exiv2::Image& i) { i.xmpData()["Xmp.dc.description"] = "Bee"; });
    AlbumSandbox::AddPicture(sandbox.source, "a.gif");
    JobSettings job = sandbox.Job();
    AlbumBuild build(job, platform::PlacesOf(sandbox.program), AlbumWindow{});
    build.Prepare();
    ASSERT_TRUE(build.Run());
    const auto lines = ReadTextLines((sandbox.target / "photos-info.js").string());
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[1].find("caption"), std::string::npos) << (*lines)[1];
    EXPECT_NE((*lines)[2].find("caption: 'Bee'"), std::string::npos) << (*lines)[2];
    EXPECT_NE((*lines)[2].find("display: ["), std::string::npos) << (*lines)[2];
}

}  // namespace
