#include "wizard/generator/PictureNameEscape.h"

#include <cstdio>
#include <cstring>

#include "wizard/generator/Utf8Sequence.h"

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
    while (!name.empty()) {
        const char c = name.front();
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = byte < 0x80 ? 1 : Utf8SequenceLength(name);
        if (c == '\\' || c == '\'' || c == '"') result += std::string("\\") + c;
        // "<" too, so that "</script>" cannot end a script the list is pasted into.
        else if (byte < 0x20 || c == '<' || byte == 0x7F)
            result += Hex("\\x%02X", byte);
        // A byte that is no UTF-8 would reach the page as U+FFFD; as U+DC80 + byte, which no
        // UTF-8 text holds alone, the page can ask for the file by its very bytes.
        else if (length == 0)
            result += Hex("\\uDC%02X", byte);
        else
            result += name.substr(0, length);
        name.remove_prefix(length ? length : 1);
    }
    return result;
}
