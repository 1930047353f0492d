// The worker's command line: the input as one job line, and split at NUL bytes as an argument
// vector (the wizard's shape is taken whole, any other is joined and read as a line).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "worker/main/JobArguments.h"
#include "worker/main/JobLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    worker::ParseJobLine(text);
    std::vector<std::string> arguments;
    for (size_t begin = 0; begin <= text.size();) {
        const size_t end = std::min(text.find('\0', begin), text.size());
        arguments.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    worker::JobFromArguments(arguments);
    return 0;
}
