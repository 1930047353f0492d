#pragma once
#include <string>
#include <vector>

// The names (without directory) of the regular files in the directory that match any of the
// patterns separated by ";", letters compared without regard to case; hidden files (names
// beginning with ".") are left out. Ascending by name without regard to case, ties broken by
// the bytes. A directory that cannot be listed lists nothing.
std::vector<std::string> ListFiles(const std::string& directory, const std::string& patterns);

// Whether the name matches one of the patterns, as ListFiles matches.
bool MatchesPatterns(const std::string& name, const std::string& patterns);
