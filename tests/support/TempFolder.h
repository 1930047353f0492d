#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it at the end, folders the test
// made read-only included.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    // path() / relative, as text.
    std::string operator/(const std::string& relative) const { return (root / relative).string(); }
    // Makes the folder (and its parents) below this one and returns its path.
    std::filesystem::path Folder(const std::string& relative) const;
    // Writes a file below this folder, making its folders, and returns its path.
    std::filesystem::path File(const std::string& relative, const std::string& bytes) const;
    // The names in this folder itself, hidden ones included, sorted.
    std::vector<std::string> Names() const;
    // Every file and folder below this one, relative and sorted.
    std::vector<std::string> Listing() const;

private:
    std::filesystem::path root;
};
