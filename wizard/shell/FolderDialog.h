#pragma once
#include <string>

// The folder dialog, behind a seam so that tests can answer it.
constexpr unsigned BIF_RETURNONLYFSDIRS = 1;
constexpr unsigned BIF_NEWDIALOGSTYLE = 64;

class FolderDialog {
public:
    virtual ~FolderDialog() = default;
    // The chosen directory's path, or "" when the user cancels.
    virtual std::string BrowseForDirectory(const std::string& title, unsigned flags) = 0;
};

FolderDialog& Folders();
void SetFolders(FolderDialog* dialog);  // nullptr restores the real dialog
