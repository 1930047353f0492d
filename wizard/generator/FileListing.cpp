#include "wizard/generator/FileListing.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/Wildcards.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string>
ListEntries(const std::string& directory,
            const std::function<bool(const fs::directory_entry&, const std::string& name)>& wanted) {
    struct Listed {
        QString key;
        std::string name;
    };
    std::vector<Listed> listed;
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    // What was read before an error stays listed; nothing of another directory ever is.
    for (fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.starts_with('.') || !wanted(*entries, name)) continue;
        listed.push_back(
            {QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded(), name});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(listed.size());
    for (Listed& item : listed) names.push_back(std::move(item.name));
    return names;
}

}  // namespace

bool MatchesPatterns(const std::string& name, const std::string& patterns) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty() && platform::WildcardMatches(pattern, name)) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> ListFiles(const std::string& directory, const std::string& patterns) {
    return ListEntries(directory, [&](const fs::directory_entry& entry, const std::string& name) {
        std::error_code error;
        return entry.is_regular_file(error) && MatchesPatterns(name, patterns);
    });
}

std::vector<std::string> ListDirectories(const std::string& directory) {
    return ListEntries(directory, [](const fs::directory_entry& entry, const std::string&) {
        std::error_code error;
        return entry.is_directory(error);
    });
}
