// The settings store's REGEDIT4 text: whatever a file holds, what is read from it is written
// so that reading it again gives the same keys and values, and writing that again gives the
// same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wizard/shell/RegFile.h"

namespace {

bool SameContents(const RegFile& first, const RegFile& second) {
    if (first.keys.size() != second.keys.size()) return false;
    for (std::size_t k = 0; k < first.keys.size(); ++k) {
        const RegFile::Key& a = first.keys[k];
        const RegFile::Key& b = second.keys[k];
        if (a.path != b.path || a.values.size() != b.values.size()) return false;
        for (std::size_t v = 0; v < a.values.size(); ++v)
            if (a.values[v].name != b.values[v].name || !(a.values[v].value == b.values[v].value))
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RegFile read = ParseRegFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = FormatRegFile(read);
    const RegFile again = ParseRegFile(written);
    if (again.damaged || !SameContents(read, again) || FormatRegFile(again) != written) std::abort();
    return 0;
}
