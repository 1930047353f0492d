#include "cli/PrintableText.h"

#include <cstdio>

#include "wizard/generator/Utf8Sequence.h"

std::string PrintableText(std::string_view text) {
    std::string printable;
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        const char32_t point = length ? Utf8CodePoint(text.substr(0, length)) : 0;
        const bool control = length == 0 || point < 0x20 || (point >= 0x7F && point <= 0x9F);
        if (!control) {
            printable += text.substr(0, length);
            text.remove_prefix(length);
            continue;
        }
        const char* named = point == '\n' ? "\\n" : point == '\r' ? "\\r" : point == '\t' ? "\\t" : nullptr;
        char escaped[16];
        if (!named) {
            // A C1 control is shown by its code point, a byte that is no UTF-8 by its value.
            if (length > 1)
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(point));
            else
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[0]));
        }
        printable += named ? named : escaped;
        text.remove_prefix(length ? length : 1);
    }
    return printable;
}
