#pragma once
#include <filesystem>

namespace platform {

// The address of `symbol` in the shared library at `library`, loaded on first use and kept
// until the process ends (libraries that register types or threads cannot be unloaded safely);
// null when the library cannot be loaded or lacks the symbol.
void* LoadedSymbol(const std::filesystem::path& library, const char* symbol);

}  // namespace platform
