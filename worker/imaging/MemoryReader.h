#pragma once
// The file's bytes handed out in order, for the codec libraries that pull their input through
// a callback of their own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace imaging {

struct MemoryReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;

    // Copies up to `length` bytes to `out`; fewer, and then how many, at the end of the bytes.
    size_t Read(uint8_t* out, size_t length) {
        const size_t n = std::min(length, size - pos);
        if (n > 0) std::memcpy(out, data + pos, n);
        pos += n;
        return n;
    }
};

}  // namespace imaging
