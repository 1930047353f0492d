#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// Memory of `size` zero bytes that a forked child writes and its parent reads.
class SharedMemory {
public:
    explicit SharedMemory(size_t size);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    // Null when the memory could not be had.
    uint8_t* data() const { return bytes; }

private:
    uint8_t* bytes = nullptr;
    size_t size;
};

struct ChildLimits {
    size_t dataBytes;  // heap and other private memory
    int cpuSeconds;
};

// Runs `work` in a forked child within the limits and gives the number it returns (0 to 255),
// or nothing when the child could not start or did not end by returning: a crash, an abort, an
// exception or a limit reached ends only the child. For libraries that must not take the program down with
// them on a hostile file.
std::optional<int> CallInChild(const std::function<int()>& work, const ChildLimits& limits);

}  // namespace platform
