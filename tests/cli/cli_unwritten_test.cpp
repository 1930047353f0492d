#include <gtest/gtest.h>

#include "cli/UnwrittenPictures.h"
#include "tests/cli/support/CliSandbox.h"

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
        CliSandbox sandbox;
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
