#pragma once
#include <system_error>

#include "worker/imaging/Status.h"

namespace imaging {

// The status for a failed file operation: a missing file or folder, a refusal, a lack of
// memory; Win32Error for anything else.
Status StatusFromError(std::error_code error);

}  // namespace imaging
