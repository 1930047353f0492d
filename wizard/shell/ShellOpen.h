#pragma once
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
