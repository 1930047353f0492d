#include "worker/main/ProgramDirectory.h"

#include <system_error>

namespace worker {

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace worker
