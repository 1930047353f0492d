#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "worker/imaging/Status.h"

namespace imaging {

// Lets `write` fill a temporary file beside `path` and renames it over `path` when it
// succeeds, so that no half-written file ever stands under that name; on any failure the
// temporary file is removed and `path` is left as it was.
Status ReplaceFile(const std::string& path, const std::function<Status(std::FILE*)>& write);

}  // namespace imaging
