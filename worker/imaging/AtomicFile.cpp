#include "worker/imaging/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "worker/imaging/ErrnoStatus.h"

namespace imaging {
namespace {

// Files are created as open() would create them: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

Status ReplaceFile(const std::string& path, const std::function<Status(std::FILE*)>& write) {
    if (path.empty() || path.back() == '/') return InvalidParameter;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // A hidden name, so a listing of the folder never shows the file being written; one of
    // its own length, so that an output name as long as the folder allows still fits.
    std::string temporary = folder + ".partial-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return StatusFromErrno(errno);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return StatusFromErrno(error);
    }
    fchmod(fd, NewFileMode());
    Status status = write(file);
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const int flushError = errno;
    if (std::fclose(file) != 0 && status == Ok) status = StatusFromErrno(errno);
    if (status == Ok && !flushed) status = StatusFromErrno(flushError);
    if (status == Ok && std::rename(temporary.c_str(), path.c_str()) != 0) status = StatusFromErrno(errno);
    if (status != Ok) unlink(temporary.c_str());
    return status;
}

}  // namespace imaging
