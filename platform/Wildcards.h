#pragma once
#include <string>

namespace platform {

// Whether the name matches the wildcard pattern (*, ?, [...]), letters compared without
// regard to case; a leading "." is matched only by a "." in the pattern.
bool WildcardMatches(const std::string& pattern, const std::string& name);

// Whether a path, wildcards allowed in any of its parts, names at least one entry of the file
// system, files and folders alike. A backslash is part of a name, not an escape; a lookup
// that fails counts as finding nothing.
bool PathPatternFindsEntry(const std::string& pattern);

}  // namespace platform
