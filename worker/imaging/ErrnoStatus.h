#pragma once
#include "worker/imaging/Status.h"

namespace imaging {

// The status for a failed system call's errno: a missing file or folder, a refusal, a lack
// of memory; Win32Error for anything else.
Status StatusFromErrno(int error);

}  // namespace imaging
