#include "platform/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

InputFile::~InputFile() {
    if (fd >= 0) close(fd);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), size(std::exchange(other.size, 0)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    std::swap(fd, other.fd);
    std::swap(size, other.size);
    return *this;
}

std::error_code InputFile::Open(const std::filesystem::path& path) {
    *this = InputFile();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) return {errno, std::generic_category()};
    struct stat status {};
    if (fstat(opened, &status) != 0) {
        const int error = errno;
        close(opened);
        return {error, std::generic_category()};
    }
    if (!S_ISREG(status.st_mode)) {
        close(opened);
        return std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory
                                                            : std::errc::not_supported);
    }
    fd = opened;
    size = std::uint64_t(status.st_size);
    return {};
}

namespace {

// Reads until `length` bytes came or the file ended: from `offset` on, or where the last read
// ended when it is negative.
std::error_code ReadFully(int fd, std::int64_t offset, void* into, std::size_t length, std::size_t& got) {
    got = 0;
    auto* bytes = static_cast<char*>(into);
    while (got < length) {
        const ssize_t n = offset < 0 ? read(fd, bytes + got, length - got)
                                     : pread(fd, bytes + got, length - got, off_t(offset) + off_t(got));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        got += std::size_t(n);
    }
    return {};
}

}  // namespace

std::error_code InputFile::Read(void* into, std::size_t length, std::size_t& got) {
    return ReadFully(fd, -1, into, length, got);
}

std::error_code InputFile::ReadAt(std::uint64_t offset, void* into, std::size_t length,
                                  std::size_t& got) const {
    return ReadFully(fd, std::int64_t(offset), into, length, got);
}

}  // namespace platform
