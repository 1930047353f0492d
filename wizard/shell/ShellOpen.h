#pragma once
#include <QUrl>
#include <string>

// Opening a document or URL with its associated program (xdg-open), behind a seam that
// tests observe.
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
