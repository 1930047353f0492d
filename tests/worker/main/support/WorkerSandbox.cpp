#include "WorkerSandbox.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace worker_test {

WorkerSandbox::WorkerSandbox() {
    // No hyphen in the name: the worker's option texts must not turn up in the test's paths.
    std::string pattern = (std::filesystem::temp_directory_path() / "pictavoworkerXXXXXX").string();
    for (const char* option : {"-i", "-o", "-a", "-m", "-n"})
        if (pattern.find(option) != std::string::npos)
            throw std::runtime_error("the temporary folder's path holds " + std::string(option) + ": " +
                                     pattern);
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    root = pattern;
}

WorkerSandbox::~WorkerSandbox() {
    std::error_code ignored;
    // Folders a test made read-only must be writable again before they can be emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
}

std::string WorkerSandbox::Path(const std::string& relative) const { return (root / relative).string(); }

std::vector<std::string> WorkerSandbox::Listing() const {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace worker_test
