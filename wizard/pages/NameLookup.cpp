#include "wizard/pages/NameLookup.h"

#include <glob.h>

bool NameMatchesEntry(const std::string& sPattern) {
    glob_t matches{};
    // A backslash is part of a name here, not an escape.
    const int status = glob(sPattern.c_str(), GLOB_NOSORT | GLOB_NOESCAPE, nullptr, &matches);
    const bool found = status == 0 && matches.gl_pathc > 0;
    globfree(&matches);
    return found;
}
