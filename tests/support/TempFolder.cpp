#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/FileBytes.h"

TempFolder::TempFolder() {
    // No hyphen in the name: the worker's option texts must not turn up in a test's paths.
    std::string pattern = (std::filesystem::temp_directory_path() / "pictavotestXXXXXX").string();
    for (const char* option : {"-i", "-o", "-a", "-m", "-n"})
        if (pattern.find(option) != std::string::npos)
            throw std::runtime_error("the temporary folder's path holds " + std::string(option) + ": " +
                                     pattern);
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    root = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Folders a test made read-only must be writable again before they can be emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path TempFolder::Folder(const std::string& relative) const {
    std::filesystem::path folder = root / relative;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path TempFolder::File(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = root / relative;
    WriteBytes(file, bytes);
    return file;
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TempFolder::Listing() const {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}
