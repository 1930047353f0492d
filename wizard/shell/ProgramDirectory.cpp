#include "wizard/shell/ProgramDirectory.h"

#include <filesystem>
#include <system_error>

std::string ProgramDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}
