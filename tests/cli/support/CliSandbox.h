#pragma once
#include <filesystem>
#include <string>

#include "tests/support/FileBytes.h"

// A temporary folder for one test, removed with everything in it at the end.
class CliSandbox {
public:
    CliSandbox();
    ~CliSandbox();
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Makes the folder (and its parents) below the sandbox and returns its path.
    std::filesystem::path Folder(const std::string& relative) const;
    // Writes a file below the sandbox and returns its path.
    std::filesystem::path File(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path root;
};
