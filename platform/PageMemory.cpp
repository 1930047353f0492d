#include "platform/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// The large pages of x86-64 and of most 64-bit processors. A mapping made a whole number of
// them long is placed on their boundaries by the kernel, so that all of it can be backed so.
constexpr size_t kLargePage = size_t{2} << 20;

// The largest block given large pages: 64 of them.
constexpr size_t kMostAdvised = 64 * kLargePage;

size_t Mapped(size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

}  // namespace

void* MapMemory(size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX - kLargePage) return nullptr;
#ifndef PICTAVO_SANITIZED
    void* block = mmap(nullptr, Mapped(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    // Only advice: a system without large pages, or with none free, uses small ones. A larger
    // block stays in small ones: finding a few hundred large pages at once can stall on the
    // kernel compacting memory, which took a 324 MB block from 0.9 s to as much as 1.5 s.
    if (Mapped(bytes) <= kMostAdvised) madvise(block, Mapped(bytes), MADV_HUGEPAGE);
    return block;
#else
    return std::calloc(bytes, 1);
#endif
}

void UnmapMemory(void* block, size_t bytes) {
    if (!block) return;
#ifndef PICTAVO_SANITIZED
    munmap(block, Mapped(bytes));
#else
    (void)bytes;
    std::free(block);
#endif
}

}  // namespace platform
