#pragma once
#include <QUrl>
#include <string>

// The maker's web addresses.
inline constexpr char HomePageUrl[] = "https://www.kelvaro.example";
inline constexpr char DonationUrl[] = "https://www.kelvaro.example/index.php?pageID=Donate";

// Opens a document path or URL with its associated program; the outcome is not looked at.
void OpenDocument(const std::string& target);
// Opens the maker's home page.
void OpenHomePage();

// Both go through the opener (xdg-open), behind a seam that tests observe.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual void Open(const std::string& target, const std::string& workingDirectory) = 0;
};

ShellOpener& Shell();
void SetShell(ShellOpener* opener);  // nullptr restores the real one

// The URL that the real opener hands on: a web address as it stands, a local path
// (relative ones against the current directory) as a file URL.
QUrl DocumentUrl(const std::string& target);
