#include <gtest/gtest.h>

#include "tests/wizard/generator/support/AlbumSandbox.h"
#include "wizard/generator/FileListing.h"

namespace {

namespace fs = std::filesystem;

TEST(FileListings, PatternsCaseHiddenFilesAndOrder) {
    AlbumSandbox sandbox(false);
    for (const char* name : {"b.JPG", "a.gif", "B.jpg", "c.Jpeg", ".hidden.jpg", "d.png", "e.jpg.txt",
                             "A.GIF", "\xc3\x89t\xc3\xa9.jpg", "\xc3\xa9t\xc3\xa9.jpg", "z.emf", "y.bmp"})
        WriteBytes(sandbox.source / name, "");
    fs::create_directory(sandbox.source / "folder.jpg");
    fs::create_symlink(sandbox.source / "a.gif", sandbox.source / "link.gif");
    fs::create_symlink(sandbox.source / "gone", sandbox.source / "dangling.jpg");

    // Without regard to case, ties by bytes ("A.GIF" before "a.gif"), non-ASCII letters folded too.
    EXPECT_EQ(ListFiles(sandbox.source.string(), "*.gif;*.jpg;*.bmp;*.jpeg;*.emf"),
              (std::vector<std::string>{"A.GIF", "a.gif", "B.jpg", "b.JPG", "c.Jpeg", "link.gif", "y.bmp",
                                        "z.emf", "\xc3\x89t\xc3\xa9.jpg", "\xc3\xa9t\xc3\xa9.jpg"}));
    EXPECT_EQ(ListFiles(sandbox.source.string() + "/", "*.emf"), (std::vector<std::string>{"z.emf"}));
    EXPECT_TRUE(ListFiles(sandbox.source.string(), "").empty());
}

TEST(FileListings, AFolderThatCannotBeListedListsNothing) {
    AlbumSandbox sandbox(false);
    WriteBytes(sandbox.source / "a.jpg", "");
    EXPECT_TRUE(ListFiles((sandbox.root / "missing").string(), "*.jpg").empty());
    EXPECT_TRUE(ListFiles((sandbox.source / "a.jpg").string(), "*.jpg").empty());
    EXPECT_TRUE(ListFiles("", "*.jpg").empty());
}

TEST(FileListings, DirectoriesAreListedInTheSameOrder) {
    AlbumSandbox sandbox(false);
    for (const char* name :
         {"beta", "Alpha", "alpha", ".hidden", "beta/deeper", "\xc3\xa9t\xc3\xa9", "gamma"})
        fs::create_directories(sandbox.source / name);
    WriteBytes(sandbox.source / "readme.txt", "");
    fs::create_directory_symlink(sandbox.source / "gamma", sandbox.source / "linked");
    EXPECT_EQ(ListDirectories(sandbox.source.string()),
              (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma", "linked", "\xc3\xa9t\xc3\xa9"}));
    EXPECT_TRUE(ListDirectories((sandbox.root / "missing").string()).empty());
}

TEST(FileListings, PatternMatching) {
    EXPECT_TRUE(MatchesPatterns("x.HTM", "*.htm"));
    EXPECT_FALSE(MatchesPatterns("x.html", "*.htm"));
    EXPECT_TRUE(MatchesPatterns("x.js", "*.gif;*.js"));
    EXPECT_FALSE(MatchesPatterns("x.gif", "*.js;"));
}

}  // namespace
