#include "worker/imaging/MappedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "worker/imaging/ErrnoStatus.h"

namespace imaging {
namespace {

class MappedFile : public FileBytes {
public:
    MappedFile(const uint8_t* bytes, size_t length) {
        data = bytes;
        size = length;
    }
    ~MappedFile() override { munmap(const_cast<uint8_t*>(data), size); }
};

}  // namespace

Status MapFile(const std::string& path, std::shared_ptr<const FileBytes>& out) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return StatusFromErrno(errno);
    struct stat info;
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return StatusFromErrno(error);
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return S_ISDIR(info.st_mode) ? AccessDenied : UnknownImageFormat;
    }
    // No picture format fits in so few bytes.
    if (info.st_size < 8) {
        close(fd);
        return UnknownImageFormat;
    }
    // The decoders read the file through, so its pages are mapped at once, not fault by fault.
    void* bytes = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int error = errno;
    close(fd);
    if (bytes == MAP_FAILED) return StatusFromErrno(error);
    out = std::make_shared<MappedFile>(static_cast<const uint8_t*>(bytes), size_t(info.st_size));
    return Ok;
}

}  // namespace imaging
