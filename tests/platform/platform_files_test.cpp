#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
protected:
    TempFolder folder;
    const fs::path& root = folder.path();
};

TEST_F(FilesTest, SameFileFollowsEveryNameOfOneFileAndNoCopy) {
    const fs::path file = folder.File("a.jpg", "x");
    const fs::path copy = folder.File("b.jpg", "x");
    fs::create_hard_link(file, root / "hard.jpg");
    fs::create_symlink(file, root / "soft.jpg");
    fs::create_directory(root / "sub");

    EXPECT_TRUE(platform::SameFile(file, root / "hard.jpg"));
    EXPECT_TRUE(platform::SameFile(file, root / "soft.jpg"));
    EXPECT_TRUE(platform::SameFile(file, root / "sub" / ".." / "a.jpg"));
    EXPECT_TRUE(platform::SameFile(root, root.string() + "/"));
    EXPECT_FALSE(platform::SameFile(file, copy));
    EXPECT_FALSE(platform::SameFile(file, root / "missing.jpg"));
    EXPECT_FALSE(platform::SameFile(root / "missing.jpg", root / "missing.jpg"));
}

TEST_F(FilesTest, ARewriteMakesANewVersionAndOnlyRegularFilesHaveOne) {
    const fs::path file = folder.File("a.jpg", "first");
    const std::optional<platform::FileVersion> before = platform::VersionOf(file);
    ASSERT_TRUE(before);
    EXPECT_EQ(platform::VersionOf(file), before);
    EXPECT_EQ(before->size, 5);

    // Same size and, on a coarse clock, the same time: the new inode still tells (the old one
    // is kept by a second name so that it cannot be reused).
    fs::rename(file, root / "old.jpg");
    folder.File("a.jpg", "other");
    EXPECT_NE(platform::VersionOf(file), before);

    fs::create_directory(root / "folder");
    EXPECT_FALSE(platform::VersionOf(root / "folder"));
    EXPECT_FALSE(platform::VersionOf(root / "missing.jpg"));
}

TEST_F(FilesTest, RemoveFileNeverTakesAFolder) {
    const fs::path file = folder.File("a.jpg", "x");
    fs::create_directory(root / "b.jpg");
    EXPECT_TRUE(platform::RemoveFile(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(platform::RemoveFile(root / "b.jpg"));
    EXPECT_TRUE(fs::is_directory(root / "b.jpg"));
}

}  // namespace
