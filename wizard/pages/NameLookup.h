#pragma once
#include <string>

// Whether a name or wildcard pattern matches an entry of the file system, files and
// directories alike. A lookup that fails counts as finding nothing.
bool NameMatchesEntry(const std::string& sPattern);
