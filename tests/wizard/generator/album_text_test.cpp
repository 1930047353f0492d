#include <gtest/gtest.h>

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
