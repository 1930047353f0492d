#include <gtest/gtest.h>

#include "wizard/generator/PageOutput.h"
#include "wizard/generator/ThumbnailTable.h"

namespace {

const std::string kOpen = "<TABLE width='100%' cellpadding='0' cellspacing='0' border='0'>\r\n";

TEST(ThumbnailTables, TheWorkedExampleOfTwoColumnsAndThreePictures) {
    EXPECT_EQ(ThumbnailTable("[<<thepicture>>|<<theid>>]", 2, {"a.jpg", "b c.jpg", "#d.jpg"}),
              kOpen +
                  "<TR>\r\n"
                  "<TD>[thumb_a.jpg|0]</TD>\r\n"
                  "<TD>[thumb_b c.jpg|1]</TD>\r\n"
                  "</TR><TR><TD height='20' colspan='2'></TD></TR>\r\n"
                  "<TR>\r\n"
                  "<TD>[thumb_%23d.jpg|2]</TD>\r\n"
                  "<TD></TD>\r\n"
                  "</TABLE>\r\n");
}

TEST(ThumbnailTables, FullRowsAndTheEmptyListGetAFullSetOfEmptyCells) {
    std::string empties;
    for (int i = 0; i < 4; ++i) empties += "<TD></TD>\r\n";
    EXPECT_EQ(ThumbnailTable("<<thepicture>>", 4, {}), kOpen + empties + "</TABLE>\r\n");
    EXPECT_EQ(ThumbnailTable("<<theid>>", 4, {"a", "b", "c", "d"}),
              kOpen +
                  "<TR>\r\n<TD>0</TD>\r\n<TD>1</TD>\r\n<TD>2</TD>\r\n<TD>3</TD>\r\n"
                  "</TR><TR><TD height='20' colspan='4'></TD></TR>\r\n" +
                  empties + "</TABLE>\r\n");
    // Without a cell text the cells are empty around nothing.
    EXPECT_EQ(ThumbnailTable("", 2, {"a"}), kOpen + "<TR>\r\n<TD></TD>\r\n<TD></TD>\r\n</TABLE>\r\n");
}

TEST(ThumbnailTables, PositionsPastSixteenBitsAreWritten) {
    const std::vector<std::string> names(40000, "p.jpg");
    const std::string table = ThumbnailTable("<<theid>>", 6, names);
    EXPECT_NE(table.find("<TD>39999</TD>\r\n"), std::string::npos);
    EXPECT_NE(table.find("<TD>32768</TD>\r\n"), std::string::npos);
}

TEST(AlbumStyles, StyleNamesAreComparedExactly) {
    struct Case {
        const char* type;
        const char* picture;
        const char* thumbnails;
        const char* page;
        int columns, cellLine;
        bool entryPage;
    };
    const Case cases[] = {
        {"Web-album", "albumphoto.htm", "nav.htm", "album.htm", 2, 1, true},
        {"Single page 4 cols", "photo.htm", "index.htm", "index.htm", 4, 0, false},
        {"Single page 5 cols", "photo.htm", "index.htm", "index.htm", 5, 0, false},
        {"Single page 6 cols", "photo.htm", "index.htm", "index.htm", 6, 0, false},
        {"web-album", "photo.htm", "index.htm", "index.htm", 6, 0, false},
        {"", "photo.htm", "index.htm", "index.htm", 6, 0, false},
    };
    for (const Case& c : cases) {
        const AlbumStyle style = StyleFor(c.type);
        EXPECT_EQ(style.pictureTemplate, c.picture) << c.type;
        EXPECT_EQ(style.thumbnailTemplate, c.thumbnails) << c.type;
        EXPECT_EQ(style.thumbnailPage, c.page) << c.type;
        EXPECT_EQ(style.columns, c.columns) << c.type;
        EXPECT_EQ(style.cellLine, c.cellLine) << c.type;
        EXPECT_EQ(style.WritesEntryPage(), c.entryPage) << c.type;
    }
}

}  // namespace
