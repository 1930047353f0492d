// Picture names in the album's output, the input split at NUL bytes into file names: photos.js
// is JavaScript whose strings give back "org_" and each name byte for byte (a byte that is no
// UTF-8 as U+DC80 + byte), and no name leaves the HTML attribute it is put in.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/generator/PageOutput.h"
#include "wizard/generator/PictureNameEscape.h"
#include "wizard/generator/Utf8Sequence.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<unsigned> Hex(std::string_view digits) {
    unsigned value = 0;
    for (char c : digits) {
        const int digit = HexValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

void AppendUtf8(std::string& bytes, char32_t point) {
    if (point < 0x80) {
        bytes += static_cast<char>(point);
    } else if (point < 0x800) {
        bytes += static_cast<char>(0xC0 | point >> 6);
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        bytes += static_cast<char>(0xE0 | point >> 12);
        bytes += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | point >> 18);
        bytes += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// A single-quoted JavaScript string literal as the browser reads it (the file as UTF-8), turned
// into the bytes the album's scripts ask for; nothing when it is no such literal or does not
// end where the line does.
std::optional<std::string> LiteralBytes(std::string_view text) {
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::vector<char32_t> units;  // UTF-16 code units, as a JavaScript string holds them
    while (!text.empty()) {
        const char c = text.front();
        if (c == '\'' || c == '\n' || c == '\r') return std::nullopt;  // would end the literal or the line
        if (c != '\\') {
            const std::size_t length = Utf8SequenceLength(text);
            if (length == 0) return std::nullopt;  // the browser would read U+FFFD
            const char32_t point = Utf8CodePoint(text.substr(0, length));
            if (point >= 0x10000) {
                units.push_back(0xD800 + ((point - 0x10000) >> 10));
                units.push_back(0xDC00 + ((point - 0x10000) & 0x3FF));
            } else {
                units.push_back(point);
            }
            text.remove_prefix(length);
            continue;
        }
        if (text.size() < 2) return std::nullopt;
        const char escape = text[1];
        const std::size_t digits = escape == 'x' ? 2 : escape == 'u' ? 4 : 0;
        if (digits) {
            const auto value = Hex(text.substr(2, digits));
            if (!value || text.size() < 2 + digits) return std::nullopt;
            units.push_back(*value);
            text.remove_prefix(2 + digits);
        } else if (escape == '\\' || escape == '\'' || escape == '"') {
            units.push_back(static_cast<unsigned char>(escape));
            text.remove_prefix(2);
        } else {
            return std::nullopt;  // an escape the writer never makes
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            bytes += static_cast<char>(unit - 0xDC00);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;  // a lone surrogate the scripts could not ask for
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

// The attribute value back to the file name: entities, then percent escapes. Nothing when the
// value holds what would end the quoted attribute or break the markup (quotes, "<", ">",
// controls, a bare "&").
std::optional<std::string> AttributeBytes(std::string_view value) {
    std::string url;
    while (!value.empty()) {
        const auto c = static_cast<unsigned char>(value.front());
        if (c == '"' || c == '\'' || c == '<' || c == '>' || c < 0x20 || c >= 0x7F) return std::nullopt;
        if (c == '&') {
            if (value.starts_with("&amp;"))
                url += '&', value.remove_prefix(5);
            else if (value.starts_with("&#39;"))
                url += '\'', value.remove_prefix(5);
            else
                return std::nullopt;
            continue;
        }
        url += static_cast<char>(c);
        value.remove_prefix(1);
    }
    std::string bytes;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') {
            bytes += url[i];
            continue;
        }
        const auto byte = Hex(std::string_view(url).substr(i + 1, 2));
        if (!byte || i + 2 >= url.size()) return std::nullopt;
        bytes += static_cast<char>(*byte);
        i += 2;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    for (std::size_t begin = 0; begin <= input.size();) {
        const std::size_t end = std::min(input.find('\0', begin), input.size());
        names.emplace_back(input.substr(begin, end - begin));
        begin = end + 1;
    }

    for (const std::string& name : names)
        if (AttributeBytes(AttributeUrl(name)) != name) std::abort();

    const std::vector<std::string> script = PicturesScript(names);
    if (script.size() != names.size() + 1 || script[0] != "var varPictures = new Array();") std::abort();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string head = "varPictures[" + std::to_string(i) + "] = ";
        const std::string& line = script[i + 1];
        if (!line.starts_with(head)) std::abort();
        if (LiteralBytes(std::string_view(line).substr(head.size())) != "org_" + names[i]) std::abort();
        // Pasted into a page's script, the list must not end it.
        for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1))
            if (line.compare(at, 2, "</") == 0) std::abort();
    }
    return 0;
}
