#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "wizard/generator/PageOutput.h"
#include "wizard/generator/PictureNameEscape.h"
#include "wizard/generator/TextFile.h"

namespace {

struct EscapeCase {
    const char* name;
    const char* attribute;
    const char* script;
};

TEST(PictureNames, EscapedForTheAttributeAndTheScriptTheyLandIn) {
    const EscapeCase cases[] = {
        {"Beach day-2_b.jpg", "Beach day-2_b.jpg", "Beach day-2_b.jpg"},
        {"John's party.jpg", "John&#39;s party.jpg", "John\\'s party.jpg"},
        {"100%.jpg", "100%25.jpg", "100%.jpg"},
        {"#1.jpg", "%231.jpg", "#1.jpg"},
        {"a&b.jpg", "a&amp;b.jpg", "a&b.jpg"},
        {"<script>x.jpg", "%3Cscript%3Ex.jpg", "\\x3Cscript>x.jpg"},
        {"\"q\".jpg", "%22q%22.jpg", "\\\"q\\\".jpg"},
        {"a?b\\c.jpg", "a%3Fb%5Cc.jpg", "a?b\\\\c.jpg"},
        {"caf\xc3\xa9.jpg", "caf%C3%A9.jpg", "caf\xc3\xa9.jpg"},
        {"line\nbreak.jpg", "line%0Abreak.jpg", "line\\x0Abreak.jpg"},
        // Bytes that are no UTF-8 (Latin-1, cut short, overlong, a surrogate) beside UTF-8.
        {"caf\xe9.jpg", "caf%E9.jpg", "caf\\uDCE9.jpg"},
        {"\xe2\x82 \xe2\x82\xac.jpg", "%E2%82 %E2%82%AC.jpg", "\\uDCE2\\uDC82 \xe2\x82\xac.jpg"},
        {"\xc0\xaf\xed\xa0\x80.jpg", "%C0%AF%ED%A0%80.jpg", "\\uDCC0\\uDCAF\\uDCED\\uDCA0\\uDC80.jpg"},
        {"');alert(1);('.jpg", "&#39;);alert(1);(&#39;.jpg", "\\');alert(1);(\\'.jpg"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(AttributeUrl(c.name), c.attribute) << c.name;
        EXPECT_EQ(ScriptString(c.name), c.script) << c.name;
    }
}

// What the browser asks for when a page names the file by exactly these bytes.
std::string Percent(std::string_view bytes) {
    std::string url;
    for (const char c : bytes) {
        if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_.!~*'()", c)) {
            url += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            url += hex;
        }
    }
    return url;
}

// photos.js and the album's own script run in node's engine, as in the browser's: each
// address the pages ask for is the file's name byte for byte.
TEST(PictureNames, TheAlbumScriptsAskForTheBytesOnDisk) {
    const std::vector<std::string> names = {"plain.jpg",
                                            "caf\xe9.jpg",
                                            "caf\xc3\xa9.jpg",
                                            "100% & #1?.jpg",
                                            "\xf0\x9f\x93\xb7 \xed\xa0\x80.jpg",
                                            "it's \"q\" \\ <x>.jpg",
                                            "\xff\xfe.jpg"};
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("pictavo-photos-" + std::to_string(getpid()) + ".js");
    ASSERT_TRUE(WriteTextFile(script.string(), JoinTextLines(PicturesScript(names))));
    const std::string command =
        "node -e \"const vm = require('vm'), fs = require('fs');"
        "const c = {document: {createElement: () => ({}), head: {appendChild() {}}}}; c.window = c;"
        "vm.createContext(c);"
        "for (const f of process.argv.slice(1)) vm.runInContext(fs.readFileSync(f, 'utf8'), c);"
        "for (let i = 0; i < c.AlbumPictures.count; i++) console.log(c.AlbumPictures.url(i));\" " +
        script.string() + " " PICTAVO_SOURCE_DIR "/templates/common/album-pictures.js";
    std::string output;
    if (FILE* node = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, node)) > 0;)
            output.append(buffer, got);
        EXPECT_EQ(pclose(node), 0);
    }
    std::filesystem::remove(script);
    std::string expected;
    for (const std::string& name : names) expected += Percent("org_" + name) + "\n";
    EXPECT_EQ(output, expected);
}

}  // namespace
