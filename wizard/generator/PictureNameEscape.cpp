#include "wizard/generator/PictureNameEscape.h"

#include <cstdio>
#include <cstring>

namespace {

std::string Hex(const char* format, unsigned char byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, byte);
    return buffer;
}

bool NeedsPercent(unsigned char byte) {
    return byte < 0x20 || byte >= 0x7F || std::strchr("\"#%<>?\\^`{|}", byte) != nullptr;
}

}  // namespace

std::string AttributeUrl(std::string_view name) {
    std::string result;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsPercent(byte))
            result += Hex("%%%02X", byte);
        else if (c == '&')
            result += "&amp;";
        else if (c == '\'')
            result += "&#39;";
        else
            result += c;
    }
    return result;
}

std::string ScriptString(std::string_view name) {
    std::string result;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'' || c == '"') result += std::string("\\") + c;
        // "<" too, so that "</script>" cannot end a script the list is pasted into.
        else if (byte < 0x20 || c == '<' || byte == 0x7F)
            result += Hex("\\x%02X", byte);
        else
            result += c;
    }
    return result;
}
