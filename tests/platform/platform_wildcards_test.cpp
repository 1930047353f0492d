#include <gtest/gtest.h>

#include "platform/Wildcards.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(Wildcards, NamesMatchWithoutRegardToCaseAndHiddenOnesOnlyByADot) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    for (const Case& c :
         {Case{"*.jpg", "A.JPG", true}, Case{"*.JPEG", "a.jpeg", true}, Case{"*.jpg", "a.jpg.bak", false},
          Case{"?.gif", "ab.gif", false}, Case{"[ab].gif", "B.gif", true}, Case{"*.jpg", ".a.jpg", false},
          Case{".*.jpg", ".a.jpg", true}}) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
        EXPECT_EQ(platform::WildcardMatches(c.pattern, c.name), c.matches);
    }
}

TEST(Wildcards, APathLookupFindsFilesAndFoldersAndABackslashIsPartOfAName) {
    TempFolder folder;
    const std::string root = folder.path().string();
    folder.File("photo 1.jpg", "");
    std::filesystem::create_directory(folder.path() / "sub\\dir");
    struct Case {
        std::string pattern;
        bool found;
    };
    for (const Case& c :
         {Case{root + "/pho*", true}, Case{root + "/zz*", false}, Case{root + "/photo 1.jpg", true},
          Case{root + "/missing", false}, Case{root + "/sub\\dir", true}, Case{root + "/su?\\*", true},
          Case{root + "/*/x", false}}) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(platform::PathPatternFindsEntry(c.pattern), c.found);
    }
}

}  // namespace
