#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace platform {

// A regular file opened for reading. Opening never waits: a FIFO, a device or a folder is
// refused at once (is_a_directory for a folder, not_supported for the others).
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::error_code Open(const std::filesystem::path& path);
    // The size when it was opened; another program may change it while we read.
    std::uint64_t Size() const { return size; }
    // Reads up to `length` bytes from where the last read ended into `into` and says how many
    // came; fewer only where the file ends, which may be before Size() if it has shrunk.
    std::error_code Read(void* into, std::size_t length, std::size_t& got);
    // The same from `offset` on, leaving where Read goes on unchanged.
    std::error_code ReadAt(std::uint64_t offset, void* into, std::size_t length, std::size_t& got) const;

private:
    int fd = -1;
    std::uint64_t size = 0;
};

}  // namespace platform
