#include "CliSandbox.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

CliSandbox::CliSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pictavo-cli-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root = pattern;
}

CliSandbox::~CliSandbox() {
    std::error_code ignored;
    // Folders made read-only by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path CliSandbox::Folder(const std::string& relative) const {
    std::filesystem::path folder = root / relative;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path CliSandbox::File(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}
