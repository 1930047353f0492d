#include "worker/imaging/ErrnoStatus.h"

#include <cerrno>

namespace imaging {

Status StatusFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDenied;
    case ENOMEM:
        return OutOfMemory;
    default:
        return Win32Error;
    }
}

}  // namespace imaging
