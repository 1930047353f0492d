#include "platform/CpuCount.h"

#include <cerrno>
#include <memory>
#include <sched.h>

namespace platform {

std::size_t CpuCount() {
    // The kernel refuses a mask smaller than its own (EINVAL), which a fixed cpu_set_t is on a
    // kernel built for more than 1024 processors: grow it until the mask fits.
    for (int processors = CPU_SETSIZE; processors <= (1 << 22); processors *= 2) {
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> cpus(CPU_ALLOC(processors),
                                                                    [](cpu_set_t* set) { CPU_FREE(set); });
        if (!cpus) break;
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        if (sched_getaffinity(0, size, cpus.get()) == 0) {
            const int count = CPU_COUNT_S(size, cpus.get());
            return count > 0 ? static_cast<std::size_t>(count) : 1;
        }
        if (errno != EINVAL) break;
    }
    return 1;
}

}  // namespace platform
