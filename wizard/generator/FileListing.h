#pragma once
#include <string>
#include <vector>

// Listings are ascending by name without regard to case, ties broken by the bytes; hidden
// entries (names beginning with ".") are left out, and a directory that cannot be listed
// lists nothing.

// The names (without directory) of the regular files in the directory that match any of the
// patterns separated by ";", letters compared without regard to case.
std::vector<std::string> ListFiles(const std::string& directory, const std::string& patterns);

// The names of the directory's subdirectories: the template sets of a templates folder.
std::vector<std::string> ListDirectories(const std::string& directory);

// Whether the name matches one of the patterns, as ListFiles matches.
bool MatchesPatterns(const std::string& name, const std::string& patterns);
