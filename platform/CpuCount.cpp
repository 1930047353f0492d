#include "platform/CpuCount.h"

#include <sched.h>

namespace platform {

std::size_t CpuCount() {
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) return CPU_COUNT(&cpus);
    return 1;
}

}  // namespace platform
