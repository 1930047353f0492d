#include "wizard/shell/RegFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Reads a quoted text at the start of `text`, undoing the escapes of `\` and `"`; the rest
// of the text is left in `text`.
std::optional<std::string> TakeQuoted(std::string_view& text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string result;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return result;
        }
        if (c == '\\') {
            if (++i == text.size() || (text[i] != '\\' && text[i] != '"')) return std::nullopt;
            result += text[i];
        } else {
            result += c;
        }
    }
    return std::nullopt;
}

// Up to eight hex digits, or a list of two-digit bytes separated by commas.
std::optional<uint32_t> ParseHexNumber(std::string_view text) {
    if (text.size() > 8) return std::nullopt;
    uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, 16);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

std::optional<std::string> ParseHexBytes(std::string_view text) {
    std::string bytes;
    text = Trim(text);
    if (text.empty()) return bytes;
    while (true) {
        std::string_view item = text.substr(0, text.find(','));
        const auto byte = ParseHexNumber(Trim(item));
        if (!byte || Trim(item).size() > 2) return std::nullopt;
        bytes += static_cast<char>(*byte);
        if (item.size() == text.size()) return bytes;
        text.remove_prefix(item.size() + 1);
    }
}

std::optional<RegValue> ParseData(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('"')) {
        auto quoted = TakeQuoted(text);
        if (!quoted || !Trim(text).empty()) return std::nullopt;
        return RegValue{REG_SZ, *quoted + '\0'};
    }
    if (text.starts_with("dword:")) {
        const auto number = ParseHexNumber(text.substr(6));
        if (!number) return std::nullopt;
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
        return RegValue{REG_DWORD, bytes};
    }
    uint32_t type = REG_BINARY;
    if (text.starts_with("hex(")) {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        const auto number = ParseHexNumber(text.substr(4, close - 4));
        if (!number) return std::nullopt;
        type = *number;
        text.remove_prefix(close + 1);
    } else if (text.starts_with("hex")) {
        text.remove_prefix(3);
    } else {
        return std::nullopt;
    }
    if (!text.starts_with(':')) return std::nullopt;
    auto bytes = ParseHexBytes(text.substr(1));
    if (!bytes) return std::nullopt;
    return RegValue{type, *bytes};
}

// A line `"Name"=data` or `@=data` of the current key.
bool ParseValueLine(std::string_view line, RegFile::Entry& entry) {
    std::string name;
    if (line.starts_with('@')) {
        line.remove_prefix(1);
    } else {
        auto quoted = TakeQuoted(line);
        if (!quoted) return false;
        name = *quoted;
    }
    line = Trim(line);
    if (!line.starts_with('=')) return false;
    auto value = ParseData(line.substr(1));
    if (!value) return false;
    entry = {name, *value};
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsHexData(std::string_view line) {
    return line.find("\"=hex") != std::string_view::npos || line.starts_with("@=hex");
}

bool FitsQuoted(const RegValue& value) {
    if (value.type != REG_SZ || value.data.empty() || value.data.back() != '\0') return false;
    return std::none_of(value.data.begin(), value.data.end() - 1, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string Quoted(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') result += '\\';
        result += c;
    }
    return result + '"';
}

std::string FormatData(const RegValue& value) {
    char buffer[16];
    if (FitsQuoted(value)) return Quoted(std::string_view(value.data).substr(0, value.data.size() - 1));
    if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(value.data[i]);
        std::snprintf(buffer, sizeof buffer, "%08x", number);
        return std::string("dword:") + buffer;
    }
    std::string result = "hex";
    if (value.type != REG_BINARY) {
        std::snprintf(buffer, sizeof buffer, "(%x)", value.type);
        result += buffer;
    }
    result += ':';
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x",
                      static_cast<unsigned char>(value.data[i]));
        result += buffer;
    }
    return result;
}

RegFile::Key& EnsureKey(RegFile& file, std::string_view keyPath) {
    auto key = std::find_if(file.keys.begin(), file.keys.end(),
                            [&](const RegFile::Key& k) { return SameName(k.path, keyPath); });
    if (key == file.keys.end()) key = file.keys.insert(file.keys.end(), {std::string(keyPath), {}});
    return *key;
}

}  // namespace

const RegValue* RegFile::Find(std::string_view keyPath, std::string_view name) const {
    for (const Key& key : keys) {
        if (!SameName(key.path, keyPath)) continue;
        for (const Entry& entry : key.values)
            if (SameName(entry.name, name)) return &entry.value;
    }
    return nullptr;
}

void RegFile::Set(std::string_view keyPath, std::string_view name, const RegValue& value) {
    Key& key = EnsureKey(*this, keyPath);
    for (Entry& entry : key.values) {
        if (SameName(entry.name, name)) {
            entry.value = value;
            return;
        }
    }
    key.values.push_back({std::string(name), value});
}

RegFile ParseRegFile(std::string_view text) {
    RegFile file;
    const std::vector<std::string_view> lines = SplitLines(text);
    const bool headed = !lines.empty() && Trim(lines.front()) == "REGEDIT4";
    file.damaged = !headed;
    // Values of a key that cannot be read are dropped with it.
    bool inKey = false;
    std::string current;
    for (std::size_t i = headed ? 1 : 0; i < lines.size(); ++i) {
        std::string line(Trim(lines[i]));
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            inKey = line.back() == ']' && line.size() > 2 && line[1] != '-';
            if (inKey) {
                current = line.substr(1, line.size() - 2);
                EnsureKey(file, current);
            } else {
                file.damaged = true;
            }
            continue;
        }
        // Long hex data goes on over lines that end in a backslash.
        if (IsHexData(line)) {
            while (line.back() == '\\' && i + 1 < lines.size()) {
                line.pop_back();
                line += Trim(lines[++i]);
            }
        }
        RegFile::Entry entry;
        if (!inKey || !ParseValueLine(line, entry)) {
            file.damaged = true;
            continue;
        }
        file.Set(current, entry.name, entry.value);
    }
    return file;
}

std::string FormatRegFile(const RegFile& file) {
    std::string text = "REGEDIT4\r\n";
    for (const RegFile::Key& key : file.keys) {
        text += "\r\n[" + key.path + "]\r\n";
        for (const RegFile::Entry& entry : key.values)
            text += (entry.name.empty() ? std::string("@") : Quoted(entry.name)) + "=" +
                FormatData(entry.value) + "\r\n";
    }
    return text;
}
