#include <gtest/gtest.h>

#include "cli/PrintableText.h"
#include "cli/UnwrittenPictures.h"
#include "tests/support/TempFolder.h"

namespace {

struct UnwrittenCase {
    const char* what;
    bool listed;
    bool thumbnailThere, thumbnailNotStarted;
    bool displayCopyThere, displayCopyNotStarted;
    std::vector<std::string> lines;
};

TEST(UnwrittenPictures, NamesWhatThisRunDidNotWrite) {
    const std::vector<UnwrittenCase> cases = {
        {"both written", true, true, false, true, false, {}},
        {"not on the pages", false, false, false, false, false, {}},
        {"no thumbnail", true, false, false, true, false, {"a.gif: the thumbnail was not written."}},
        {"no display copy", true, true, false, false, false, {"a.gif: the display copy was not written."}},
        {"neither",
         true,
         false,
         false,
         false,
         false,
         {"a.gif: neither the thumbnail nor the display copy was written."}},
        // An old file is no work of a job that never started; the other job's file still counts.
        {"old thumbnail, its job not started",
         true,
         true,
         true,
         true,
         false,
         {"a.gif: the thumbnail was not written."}},
        {"old display copy, its job not started",
         true,
         true,
         false,
         true,
         true,
         {"a.gif: the display copy was not written."}},
    };
    for (const UnwrittenCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder sandbox;
        PictureWork picture;
        picture.name = "a.gif";
        picture.thumbnail.output = (sandbox.path() / "thumb_a.jpg").string();
        picture.displayCopy.output = (sandbox.path() / "org_a.jpg").string();
        if (c.thumbnailThere) sandbox.File("thumb_a.jpg", "jpeg");
        if (c.displayCopyThere) sandbox.File("org_a.jpg", "jpeg");
        ConversionOutcome outcome;
        outcome.listed = {c.listed};
        outcome.thumbnailNotStarted = {c.thumbnailNotStarted};
        outcome.displayCopyNotStarted = {c.displayCopyNotStarted};
        EXPECT_EQ(UnwrittenPictures({picture}, outcome), c.lines);
    }
}

}  // namespace

namespace {

TEST(PrintableText, ControlCharactersAndBytesThatAreNoUtf8AreShownEscaped) {
    const struct {
        std::string name, shown;
    } cases[] = {
        {"plain name.jpg", "plain name.jpg"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xB7.jpg", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xB7.jpg"},
        {"\x1b[2J.jpg", "\\x1b[2J.jpg"},
        {"a\nforged line.jpg", "a\\nforged line.jpg"},
        {"tab\tcr\rdel\x7f.jpg", "tab\\tcr\\rdel\\x7f.jpg"},
        {"c1 \xC2\x9B"
         "31m.jpg",
         "c1 \\u009b31m.jpg"},
        {"caf\xE9.jpg", "caf\\xe9.jpg"},
        {"cut \xE2\x82", "cut \\xe2\\x82"},
        {"overlong \xC0\xAF", "overlong \\xc0\\xaf"},
        {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableText(c.name), c.shown) << c.shown;
}

TEST(UnwrittenPictures, ANameCannotDriveTheTerminal) {
    TempFolder sandbox;
    PictureWork picture;
    picture.name = "\x1b[2J\n.gif";
    picture.thumbnail.output = (sandbox.path() / "thumb_x.jpg").string();
    picture.displayCopy.output = (sandbox.path() / "org_x.jpg").string();
    ConversionOutcome outcome;
    outcome.listed = {true};
    outcome.thumbnailNotStarted = {false};
    outcome.displayCopyNotStarted = {false};
    EXPECT_EQ(
        UnwrittenPictures({picture}, outcome),
        std::vector<std::string>{"\\x1b[2J\\n.gif: neither the thumbnail nor the display copy was written."});
}

}  // namespace
