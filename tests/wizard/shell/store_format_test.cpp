#include <gtest/gtest.h>

#include <vector>

#include "wizard/shell/RegFile.h"

namespace {

using namespace std::literals;

const std::string kKey = "HKEY_CURRENT_USER\\Software\\Kelvaro\\Pictavo";

std::string FormattedLine(const RegValue& value) {
    RegFile file;
    file.Set(kKey, "V", value);
    const std::string text = FormatRegFile(file);
    const std::string head = "REGEDIT4\r\n\r\n[" + kKey + "]\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    return text.substr(head.size());
}

RegValue Value(uint32_t type, std::string_view bytes) { return {type, std::string(bytes)}; }

struct FormatCase {
    RegValue value;
    std::string line;
};

TEST(StoreFormat, EveryTypeIsWrittenWithItsBytesAndReadBack) {
    const std::vector<FormatCase> cases = {
        {Value(REG_SZ, "C:\\Pics \"old\"\0"sv), "\"V\"=\"C:\\\\Pics \\\"old\\\"\"\r\n"},
        {Value(REG_SZ, "\xc3\xa9t\xc3\xa9\0"sv), "\"V\"=\"\xc3\xa9t\xc3\xa9\"\r\n"},
        {Value(REG_SZ, "\0"sv), "\"V\"=\"\"\r\n"},
        // Texts that a quoted form cannot carry keep their bytes in hex(1).
        {Value(REG_SZ, "ab"sv), "\"V\"=hex(1):61,62\r\n"},
        {Value(REG_SZ, "a\0b\0"sv), "\"V\"=hex(1):61,00,62,00\r\n"},
        {Value(REG_SZ, "a\r\nb\0"sv), "\"V\"=hex(1):61,0d,0a,62,00\r\n"},
        {Value(REG_SZ, ""sv), "\"V\"=hex(1):\r\n"},
        {Value(REG_DWORD, "\x4a\0\0\0"sv), "\"V\"=dword:0000004a\r\n"},
        {Value(REG_DWORD, "\xff\xff\xff\xff"sv), "\"V\"=dword:ffffffff\r\n"},
        {Value(REG_DWORD, "\x01\x02"sv), "\"V\"=hex(4):01,02\r\n"},
        {Value(REG_EXPAND_SZ, "%HOME%\0"sv), "\"V\"=hex(2):25,48,4f,4d,45,25,00\r\n"},
        {Value(REG_BINARY, "\x00\xfe"sv), "\"V\"=hex:00,fe\r\n"},
        {Value(11, "\x01"sv), "\"V\"=hex(b):01\r\n"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FormattedLine(c.value), c.line);
        const RegFile back = ParseRegFile(FormatRegFile([&] {
            RegFile file;
            file.Set(kKey, "V", c.value);
            return file;
        }()));
        EXPECT_FALSE(back.damaged);
        ASSERT_NE(back.Find(kKey, "V"), nullptr);
        EXPECT_EQ(*back.Find(kKey, "V"), c.value);
    }
}

TEST(StoreFormat, ReadsHandWrittenFilesAsTheRegistryExportsThem) {
    const RegFile file = ParseRegFile("REGEDIT4\n"
                                      "\n"
                                      "; a comment\n"
                                      "[HKEY_CURRENT_USER\\Software\\Other]\n"
                                      "@=\"default\"\n"
                                      "[hkey_current_user\\software\\kelvaro\\pictavo]\n"
                                      "\"Long\"=hex:01,02,\\\n"
                                      "  03,04\n"
                                      "\"Width\" = dword:64\n"
                                      "\"width\"=dword:65\n");
    EXPECT_FALSE(file.damaged);
    ASSERT_NE(file.Find(kKey, "Long"), nullptr);
    EXPECT_EQ(file.Find(kKey, "Long")->data, "\x01\x02\x03\x04"s);
    // Names are matched without regard to case; the later line wins.
    ASSERT_NE(file.Find(kKey, "WIDTH"), nullptr);
    EXPECT_EQ(*file.Find(kKey, "Width"), (RegValue{REG_DWORD, "\x65\0\0\0"s}));
    ASSERT_NE(file.Find("HKEY_CURRENT_USER\\Software\\Other", ""), nullptr);
    EXPECT_EQ(file.Find("HKEY_CURRENT_USER\\Software\\Other", "")->data, "default\0"s);
}

TEST(StoreFormat, DamagedLinesReadAsMissingAndTheRestIsKept) {
    const RegFile file = ParseRegFile("REGEDIT4\r\n"
                                      "\"Orphan\"=dword:1\r\n"
                                      "[" +
                                      kKey +
                                      "]\r\n"
                                      "\"Good\"=\"yes\"\r\n"
                                      "\"Open\"=\"no end\r\n"
                                      "\"BadEscape\"=\"a\\nb\"\r\n"
                                      "\"Big\"=dword:123456789\r\n"
                                      "\"Signed\"=dword:-1\r\n"
                                      "\"Prefixed\"=dword:0x1f\r\n"
                                      "\"PlusByte\"=hex:01,+2\r\n"
                                      "\"Odd\"=hex:1,zz\r\n"
                                      "\"Type\"=hex(q):01\r\n"
                                      "garbage \x01\xff\r\n"
                                      "[HKEY_CURRENT_USER\\Unclosed\r\n"
                                      "\"Lost\"=dword:1\r\n"
                                      "[" +
                                      kKey +
                                      "]\r\n"
                                      "\"Later\"=dword:2\r\n");
    EXPECT_TRUE(file.damaged);
    for (const char* name :
         {"Orphan", "Open", "BadEscape", "Big", "Signed", "Prefixed", "PlusByte", "Odd", "Type", "Lost"})
        EXPECT_EQ(file.Find(kKey, name), nullptr) << name;
    ASSERT_NE(file.Find(kKey, "Good"), nullptr);
    EXPECT_EQ(file.Find(kKey, "Good")->data, "yes\0"s);
    ASSERT_NE(file.Find(kKey, "Later"), nullptr);
    EXPECT_EQ(file.keys.size(), 1u);
}

TEST(StoreFormat, AFileWithoutItsHeadingIsDamagedButRead) {
    const RegFile file = ParseRegFile("[" + kKey + "]\n\"A\"=dword:1\n");
    EXPECT_TRUE(file.damaged);
    EXPECT_NE(file.Find(kKey, "A"), nullptr);
    EXPECT_TRUE(ParseRegFile("").damaged);
    EXPECT_TRUE(ParseRegFile(std::string("\0\0\xff\xfe", 4)).damaged);
}

}  // namespace
