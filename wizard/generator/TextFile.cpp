#include "wizard/generator/TextFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\r', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return SplitTextLines(text.str());
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

bool HoldsBytes(const std::string& path, std::string_view bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return !in.bad() && text.str() == bytes;
}

bool WriteTextFile(const std::string& path, std::string_view bytes) {
    // A file that holds the bytes already is left as it is, so a rebuild touches only what changed.
    if (HoldsBytes(path, bytes)) return true;
    // Put in place whole: a full disk or a kill leaves the old file, never one cut short. The
    // path reaches the system as its bytes, so a folder whose name is no UTF-8 gets its pages too.
    return !platform::ReplaceFile(path, [&](std::FILE* out) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    });
}
