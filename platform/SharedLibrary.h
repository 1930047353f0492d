#pragma once
#include <filesystem>

namespace platform {

// The address of `symbol` in the shared library at `library`, loaded on first use and kept
// until the process ends (libraries that register types or threads cannot be unloaded safely);
// null when the library cannot be loaded or lacks the symbol. Its functions, and those of the
// libraries it loads, are bound as they are first called: of the hundreds they hold, a run
// calls a few dozen.
void* LoadedSymbol(const std::filesystem::path& library, const char* symbol);

}  // namespace platform
