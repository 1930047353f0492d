#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/FullDisk.h"

#include "wizard/generator/Placeholders.h"
#include "wizard/generator/TextFile.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, CarriageReturnEndsALineALineFeedAloneDoesNot) {
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\nc\n", {"a\nb\nc\n"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\nb\r\n", {"a", "\nb"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitTextLines(text), lines) << testing::PrintToString(text);
    EXPECT_EQ(JoinTextLines({"a\nb", ""}), "a\nb\r\n\r\n");
    EXPECT_EQ(ReadTextLines("/nonexistent/file"), std::nullopt);
}

TEST(Replacements, OnePassLeftToRightAndTheInsertedTextIsNotSearchedAgain) {
    EXPECT_EQ(ReplaceAll("<<a>><<a>>", "<<a>>", "x<<a>>"), "x<<a>>x<<a>>");
    EXPECT_EQ(ReplaceAll("<<<a>>>", "<<a>>", "-"), "<->");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("<<Info>>", "<<info>>", "x"), "<<Info>>");
    EXPECT_EQ(ReplaceAll("", "<<a>>", "x"), "");
}

}  // namespace

namespace {

// A page written when the disk is full: the write fails and the old page stays whole, for a
// text shorter than any buffer too, and no temporary file is left.
TEST(TextFiles, AFullDiskFailsTheWriteAndKeepsTheOldPage) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pictavo-full-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (const std::size_t bytes : {100u, 1u << 16}) {
        SCOPED_TRACE(bytes);
        const int outcome = OnAFullDisk(
            folder, [&] { WriteTextFile((folder / "index.htm").string(), "the old page"); },
            [&] {
                if (WriteTextFile((folder / "index.htm").string(), std::string(bytes, 'x'))) return 1;
                const auto lines = ReadTextLines((folder / "index.htm").string());
                if (!lines || *lines != std::vector<std::string>{"the old page"}) return 2;
                std::size_t files = 0;
                for (const auto& entry : std::filesystem::directory_iterator(folder))
                    files += !entry.is_directory();
                return files == 2 ? 0 : 3;  // the page and the filler
            });
        if (outcome == 77) GTEST_SKIP() << "mounting a tmpfs in a namespace of its own needs root";
        EXPECT_EQ(outcome, 0) << "1: reported as written, 2: the old page changed, 3: a file left behind";
    }
    std::filesystem::remove_all(folder);
}

// Folder and file names are bytes: one that is no UTF-8 is written under exactly that name.
TEST(TextFiles, ANameThatIsNoUtf8IsWrittenAsItsBytes) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pictavo-caf\xE9-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string page = (folder / "caf\xE9.htm").string();
    ASSERT_TRUE(WriteTextFile(page, "line\r\n"));
    EXPECT_TRUE(HoldsBytes(page, "line\r\n"));
    std::filesystem::remove_all(folder);
}

}  // namespace
