#include <gtest/gtest.h>

#include "tests/wizard/shell/support/StoreSandbox.h"
#include "wizard/shell/modRegistry.h"

namespace {

const std::string kKeyPath = "Software\\Kelvaro\\Pictavo";

struct ReadCase {
    const char* line;  // the value "V" as a hand-written file holds it
    const char* text;  // what ReadRegString gives
    int32_t number;    // what ReadRegNumber gives
};

TEST(RegistryRead, TypesSizesAndNulsFollowTheReadRules) {
    const ReadCase cases[] = {
        {"\"V\"=\"plain\"", "plain", 0},
        {"\"V\"=\"\"", "", 0},
        {"\"V\"=hex(2):25,54,4d,50,25,00", "", 0},    // REG_EXPAND_SZ is not text here
        {"\"V\"=dword:00000046", "", 70},             // a number where text is expected
        {"\"V\"=hex(1):61,62,00,63,64,00", "ab", 0},  // a NUL inside ends the text
        {"\"V\"=hex(1):61,62,63", "abc", 0},          // no NUL at all: the whole data
        {"\"V\"=dword:ffffffff", "", -1},
        {"\"V\"=hex(4):07,01", "", 263},         // shorter data fills the low bytes
        {"\"V\"=hex(4):01,00,00,00,00", "", 0},  // longer than the 4-byte buffer
        {"\"V\"=hex:46,00,00,00", "", 0},        // 4 bytes of another type
        {"\"V\"=\"70\"", "70", 0},               // a number stored as text
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.line);
        StoreSandbox sandbox;
        WriteBytes(sandbox.UserFile(), UserStoreText(std::string(c.line) + "\r\n"));
        EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "V"), c.text);
        EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "V"), c.number);
    }
}

TEST(RegistryRead, MissingStoreKeyOrValueReadsEmpty) {
    StoreSandbox sandbox;
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "V"), "");
    EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "V"), 0);
    WriteBytes(sandbox.UserFile(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"V\"=\"x\"\r\n");
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "V"), "");
    // The machine store's key of the same path is another key.
    WriteBytes(sandbox.SystemFile(), UserStoreText("\"V\"=\"user's\"\r\n"));
    EXPECT_EQ(ReadRegString(RegRoot::LocalMachine, kKeyPath, "V"), "");
}

TEST(RegistryRead, WrittenValuesReadBackWithTheirTypes) {
    StoreSandbox sandbox;
    WriteRegString(RegRoot::CurrentUser, kKeyPath, "Text", "a \"b\" \\c\\ \xc3\xa9");
    WriteRegNumber(RegRoot::CurrentUser, kKeyPath, "Number", -1);
    WriteRegString(RegRoot::CurrentUser, kKeyPath, "Lines", "one\r\ntwo");
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "Text"), "a \"b\" \\c\\ \xc3\xa9");
    EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "Number"), -1);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "Lines"), "one\r\ntwo");
    EXPECT_EQ(ReadRegNumber(RegRoot::CurrentUser, kKeyPath, "Text"), 0);
    EXPECT_EQ(ReadRegString(RegRoot::CurrentUser, kKeyPath, "Number"), "");
    EXPECT_EQ(ReadBytes(sandbox.UserFile()),
              UserStoreText("\"Text\"=\"a \\\"b\\\" \\\\c\\\\ \xc3\xa9\"\r\n"
                            "\"Number\"=dword:ffffffff\r\n"
                            "\"Lines\"=hex(1):6f,6e,65,0d,0a,74,77,6f,00\r\n"));
}

}  // namespace
