#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

void* LoadedSymbol(const std::filesystem::path& library, const char* symbol) {
    // A second dlopen of a loaded library returns the same handle, so none is kept here.
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    return handle ? dlsym(handle, symbol) : nullptr;
}

}  // namespace platform
