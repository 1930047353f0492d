#pragma once
#include <cstddef>

namespace platform {

// The processors this process may run on (at least 1).
std::size_t CpuCount();

}  // namespace platform
