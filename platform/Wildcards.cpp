#include "platform/Wildcards.h"

#include <fnmatch.h>
#include <glob.h>

namespace platform {

bool WildcardMatches(const std::string& pattern, const std::string& name) {
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
}

bool PathPatternFindsEntry(const std::string& pattern) {
    glob_t matches{};
    const int status = glob(pattern.c_str(), GLOB_NOSORT | GLOB_NOESCAPE, nullptr, &matches);
    const bool found = status == 0 && matches.gl_pathc > 0;
    globfree(&matches);
    return found;
}

}  // namespace platform
