#pragma once
#include <filesystem>

namespace worker {

// The directory of the running executable; empty if it cannot be told.
std::filesystem::path ProgramDirectory();

}  // namespace worker
