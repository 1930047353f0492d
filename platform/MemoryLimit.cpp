#include "platform/MemoryLimit.h"

#include <sys/resource.h>

namespace platform {

void LimitPrivateMemory(size_t bytes) {
#ifndef PICTAVO_SANITIZED
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_DATA, &limit);
#else
    (void)bytes;
#endif
}

}  // namespace platform
