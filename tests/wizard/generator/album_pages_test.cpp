#include <gtest/gtest.h>

#include "tests/wizard/generator/support/AlbumSandbox.h"
#include "version.h"
#include "wizard/generator/PageOutput.h"

namespace {

namespace fs = std::filesystem;
const std::string kVersion = "v" PICTAVO_VERSION_TEXT;
const std::string kOpen = "<TABLE width='100%' cellpadding='0' cellspacing='0' border='0'>\r\n";

class AlbumPages : public ::testing::Test {
protected:
    PageJob Job(const std::string& type) const {
        return {(sandbox.program / "templates" / "mini").string(),
                sandbox.target.string() + "/",
                type,
                "Holiday",
                "Info",
                {}};
    }
    // A template set of its own: the mini set with some files replaced (an empty text removes one).
    PageJob Custom(const std::string& type,
                   const std::vector<std::pair<std::string, std::string>>& files) const {
        PageJob job = Job(type);
        job.templateDirectory = (sandbox.root / "custom").string();
        fs::copy(sandbox.program / "templates" / "mini", job.templateDirectory);
        for (const auto& [name, text] : files) {
            if (text.empty())
                fs::remove(fs::path(job.templateDirectory) / name);
            else
                WriteBytes(fs::path(job.templateDirectory) / name, text);
        }
        return job;
    }
    std::string Page(const std::string& name) const { return ReadBytes(sandbox.target / name); }

    AlbumSandbox sandbox{false};
};

TEST_F(AlbumPages, WebAlbumWritesEveryFileAsTheTemplateSays) {
    PageJob job = Job("Web-album");
    job.supportFiles = {"mini.js", "pixel.gif"};
    WritePages(job, {"a.jpg", "b.jpg", "c d.jpg"});

    EXPECT_EQ(Page("photo.htm"),
              "<h1>album Holiday</h1>\r\n<img id=\"big\" src=\"org_a.jpg\" title=\"" + kVersion +
                  "\">\r\n\r\n");
    EXPECT_EQ(Page("photos.js"),
              "var varPictures = new Array();\r\n"
              "varPictures[0] = 'org_a.jpg'\r\n"
              "varPictures[1] = 'org_b.jpg'\r\n"
              "varPictures[2] = 'org_c d.jpg'\r\n");
    const std::string cell = "<a target=\"picture\" href=\"photo.htm#";
    EXPECT_EQ(Page("album.htm"),
              "<h2>Holiday</h2>\r\n" + kOpen + "<TR>\r\n" + "<TD>" + cell +
                  "0\"><img src='thumb_a.jpg'></a></TD>\r\n" + "<TD>" + cell +
                  "1\"><img src='thumb_b.jpg'></a></TD>\r\n" +
                  "</TR><TR><TD height='20' colspan='2'></TD></TR>\r\n<TR>\r\n" + "<TD>" + cell +
                  "2\"><img src='thumb_c d.jpg'></a></TD>\r\n" + "<TD></TD>\r\n</TABLE>\r\n\r\nInfo\r\n\r\n");
    // The entry page gets its title only.
    EXPECT_EQ(Page("index.htm"), "<title>Holiday</title><<info>><<version>>\r\n\r\n");
    EXPECT_EQ(Page("mini.js"), "var mini = 1;\r\n");
    EXPECT_EQ(Page("pixel.gif"), ReadBytes(sandbox.program / "templates/mini/pixel.gif"));
    EXPECT_EQ(AlbumSandbox::Names(sandbox.target),
              (std::vector<std::string>{"album.htm", "index.htm", "mini.js", "photo.htm", "photos.js",
                                        "pixel.gif"}));
}

TEST_F(AlbumPages, SinglePageStylesWriteTheThumbnailPageAsIndex) {
    WritePages(Job("Single page 4 cols"), {});
    EXPECT_EQ(Page("photo.htm"),
              "<title>Holiday</title>\r\n<p>Info</p>\r\n<img id=\"big\" src=\"\" title=\"" + kVersion +
                  "\">\r\n<p>" + kVersion + "</p>\r\n\r\n");
    EXPECT_EQ(Page("photos.js"), "var varPictures = new Array();\r\n");
    EXPECT_EQ(Page("index.htm"),
              "<h1>Holiday</h1>\r\n<p>Info " + kVersion + "</p>\r\n" + kOpen +
                  "<TD></TD>\r\n<TD></TD>\r\n<TD></TD>\r\n<TD></TD>\r\n</TABLE>\r\n\r\n\r\n");
    EXPECT_FALSE(fs::exists(sandbox.target / "album.htm"));
}

TEST_F(AlbumPages, NamesThatWouldBreakTheAlbumAreEscapedWhereTheyLand) {
    WritePages(Job("web-album"), {"John's party.jpg", "100%.jpg", "#1.jpg", "a&b<c>.jpg", "caf\xc3\xa9.jpg"});
    EXPECT_EQ(Page("photos.js"),
              "var varPictures = new Array();\r\n"
              "varPictures[0] = 'org_John\\'s party.jpg'\r\n"
              "varPictures[1] = 'org_100%.jpg'\r\n"
              "varPictures[2] = 'org_#1.jpg'\r\n"
              "varPictures[3] = 'org_a&b\\x3Cc>.jpg'\r\n"
              "varPictures[4] = 'org_caf\xc3\xa9.jpg'\r\n");
    const std::string index = Page("index.htm");
    for (const char* cell :
         {"src=\"thumb_John&#39;s party.jpg\"", "src=\"thumb_100%25.jpg\"", "src=\"thumb_%231.jpg\"",
          "src=\"thumb_a&amp;b%3Cc%3E.jpg\"", "src=\"thumb_caf%C3%A9.jpg\""})
        EXPECT_NE(index.find(cell), std::string::npos) << cell;
    EXPECT_NE(Page("photo.htm").find("src=\"org_John&#39;s party.jpg\""), std::string::npos);
}

TEST_F(AlbumPages, ReplacementsRunInTheirOrder) {
    PageJob job = Custom(
        "Single page 5 cols",
        {{"photo.htm", "<<pageTitle>>|<<thepicture>>\r\n"}, {"index.htm", "<<pageTitle>>\r\n<<info>>\r\n"}});
    job.pageTitle = "T <<info>> <<version>> <<thumbs>>";
    job.pageInfo = "I <<pageTitle>>";
    WritePages(job, {"a.jpg"});
    // "<<info>>" comes after the title, "<<pageTitle>>" before the info; line 3's "<<picture>>"
    // and "<<version>>" are filled after it is in the page; "<<thumbs>>" comes last.
    EXPECT_EQ(Page("photo.htm"),
              "T I <<pageTitle>> " + kVersion + " <<thumbs>>|<img id=\"big\" src=\"org_a.jpg\" title=\"" +
                  kVersion + "\">\r\n\r\n");
    const std::string index = Page("index.htm");
    EXPECT_EQ(index.substr(0, index.find(kOpen)), "T I <<pageTitle>> " + kVersion + " ");
    EXPECT_TRUE(index.ends_with("<TR>\r\n<TD><a href=\"photo.htm#0\"><img src=\"thumb_a.jpg\"></a></TD>\r\n"
                                "<TD></TD>\r\n<TD></TD>\r\n<TD></TD>\r\n<TD></TD>\r\n</TABLE>\r\n"
                                "\r\nI <<pageTitle>>\r\n\r\n"))
        << index;
}

TEST_F(AlbumPages, LayoutLinesEndedByLineFeedsAloneAreOneLine) {
    PageJob job = Custom("Single page 4 cols", {{"layout.cfg", "[<<theid>>]\n(<<theid>>)\n<<picture>>\n"}});
    WritePages(job, {"a.jpg"});
    EXPECT_NE(Page("index.htm").find("<TD>[0]\n(0)\n<<picture>>\n</TD>"), std::string::npos);
    // Lines 2 and 3 are empty: the picture page loses "<<thepicture>>".
    EXPECT_EQ(Page("photo.htm"),
              "<title>Holiday</title>\r\n<p>Info</p>\r\n\r\n<p>" + kVersion + "</p>\r\n\r\n");
    job.templateType = "Web-album";
    WritePages(job, {"a.jpg"});
    EXPECT_NE(Page("album.htm").find("<TD></TD>\r\n<TD></TD>\r\n</TABLE>"), std::string::npos);
}

TEST_F(AlbumPages, EachStepFailsOnItsOwn) {
    PageJob job =
        Custom("Single page 4 cols", {{"layout.cfg", ""}, {"index.htm", ""}, {"photos.js", "var mine;\r\n"}});
    job.supportFiles = {"photos.js", "gone.js", "mini.js"};
    WritePages(job, {"a.jpg"});
    // A missing layout leaves the cells empty; a missing template leaves its page unwritten;
    // a support file that is not there is passed over; the template's photos.js wins.
    EXPECT_EQ(Page("photo.htm"),
              "<title>Holiday</title>\r\n<p>Info</p>\r\n\r\n<p>" + kVersion + "</p>\r\n\r\n");
    EXPECT_FALSE(fs::exists(sandbox.target / "index.htm"));
    EXPECT_EQ(Page("photos.js"), "var mine;\r\n");
    EXPECT_TRUE(fs::exists(sandbox.target / "mini.js"));

    // A target that cannot be written to is no reason to stop.
    job.storePath = (sandbox.root / "missing").string() + "/";
    WritePages(job, {"a.jpg"});
    EXPECT_FALSE(fs::exists(sandbox.root / "missing"));
}

}  // namespace
