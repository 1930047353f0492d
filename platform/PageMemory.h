#pragma once

#include <cstddef>

namespace platform {

// Memory for a large buffer straight from the system: it reads as zero and takes memory only
// where it is written, and up to 128 MiB the system may back it with large pages, so that
// filling it costs a page fault every two megabytes instead of every four kilobytes. Null
// when none is had.
// In a sanitizer build it comes from calloc, whose bounds the sanitizer checks.
void* MapMemory(size_t bytes);
// Gives back what MapMemory gave for `bytes`.
void UnmapMemory(void* block, size_t bytes);

}  // namespace platform
