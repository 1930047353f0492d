#include "cli/AlbumManifest.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* kHeader = "pictavo-album 1";

// Fields are separated by tabs and entries by line feeds, so both (and '%') are written as
// %XX; names are bytes in any character set and stay so.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == '%' || c == 0x7F) {
            const char digits[] = "0123456789ABCDEF";
            out += {'%', digits[c >> 4], digits[c & 15]};
        } else {
            out += char(c);
        }
    }
    return out;
}

std::optional<std::string> Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) return std::nullopt;
        auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
        out += char(value);
        i += 2;
    }
    return out;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

template <class Number>
bool ReadNumber(const std::string& text, Number& number, int base = 10) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string Joined(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += Escaped(parts[i]);
    }
    return out;
}

}  // namespace

std::string ManifestText(const AlbumManifest& manifest) {
    std::ostringstream text;
    text << kHeader << "\n"
         << "worker\t" << Escaped(manifest.workerVersion) << "\n";
    for (const ManifestEntry& e : manifest.entries) {
        char hash[17];
        *std::to_chars(hash, hash + 16, e.hash, 16).ptr = 0;
        text << "picture\t" << Escaped(e.source) << "\t" << e.size << "\t" << e.modifiedSeconds << "\t"
             << e.modifiedNanoseconds << "\t" << hash << "\t" << Joined(e.jobLines, '\x1F') << "\t"
             << Joined(e.outputs, '\x1F') << "\n";
    }
    return text.str();
}

std::optional<AlbumManifest> ParseManifest(const std::string& text) {
    std::vector<std::string> lines = SplitAt(text, '\n');
    if (lines.size() < 3 || lines[0] != kHeader || !lines.back().empty()) return std::nullopt;
    lines.pop_back();
    AlbumManifest manifest;
    const std::vector<std::string> worker = SplitAt(lines[1], '\t');
    if (worker.size() != 2 || worker[0] != "worker") return std::nullopt;
    std::optional<std::string> version = Unescaped(worker[1]);
    if (!version) return std::nullopt;
    manifest.workerVersion = *version;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string> f = SplitAt(lines[i], '\t');
        if (f.size() != 8 || f[0] != "picture") return std::nullopt;
        ManifestEntry e;
        std::optional<std::string> source = Unescaped(f[1]);
        if (!source || !ReadNumber(f[2], e.size) || !ReadNumber(f[3], e.modifiedSeconds) ||
            !ReadNumber(f[4], e.modifiedNanoseconds) || !ReadNumber(f[5], e.hash, 16))
            return std::nullopt;
        e.source = *source;
        for (auto [field, into] : {std::pair{&f[6], &e.jobLines}, std::pair{&f[7], &e.outputs}}) {
            for (const std::string& part : SplitAt(*field, '\x1F')) {
                std::optional<std::string> value = Unescaped(part);
                if (!value) return std::nullopt;
                into->push_back(*value);
            }
        }
        manifest.entries.push_back(std::move(e));
    }
    return manifest;
}

std::optional<AlbumManifest> ReadManifest(const std::filesystem::path& folder) {
    std::ifstream in(folder / kManifestName, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ParseManifest(text.str());
}

bool WriteManifest(const std::filesystem::path& folder, const AlbumManifest& manifest) {
    // An unchanged album keeps its manifest untouched too.
    if (ReadManifest(folder) == manifest) return true;
    const std::filesystem::path temporary = folder / (std::string(kManifestName) + ".new");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ManifestText(manifest);
        out.close();
        if (out.fail()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, folder / kManifestName, error);
    return !error;
}

std::optional<std::uint64_t> HashFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // 64-bit FNV-1a over 8-byte words: fast, and sure to change with any changed byte of a
    // file of the same size in practice; the size is compared beside it.
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::size_t got = std::size_t(in.gcount());
        std::size_t i = 0;
        for (; i + 8 <= got; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, buffer.data() + i, 8);
            hash = (hash ^ word) * 0x100000001b3u;
            hash ^= hash >> 29;
        }
        for (; i < got; ++i) hash = (hash ^ std::uint8_t(buffer[i])) * 0x100000001b3u;
    }
    if (in.bad()) return std::nullopt;
    return hash;
}
