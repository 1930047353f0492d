#include <gtest/gtest.h>

#include "wizard/generator/PictureNameEscape.h"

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
        {"');alert(1);('.jpg", "&#39;);alert(1);(&#39;.jpg", "\\');alert(1);(\\'.jpg"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(AttributeUrl(c.name), c.attribute) << c.name;
        EXPECT_EQ(ScriptString(c.name), c.script) << c.name;
    }
}

}  // namespace
