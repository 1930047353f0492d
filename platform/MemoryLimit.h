#pragma once

#include <cstddef>

namespace platform {

// Caps the process's private memory (heap, anonymous mappings, thread stacks) at `bytes`, so
// that what a library allocates beyond the caller's own accounting fails as an allocation
// instead of taking the machine's memory. Does nothing in a sanitizer build, whose shadow
// memory lies far past any such cap.
void LimitPrivateMemory(size_t bytes);

}  // namespace platform
