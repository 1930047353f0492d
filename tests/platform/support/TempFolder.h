#pragma once
#include <filesystem>
#include <string>

// A folder of its own for one test, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes a file in the folder and returns its path.
    std::filesystem::path Put(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path root;
};
