#include "worker/imaging/ErrorStatus.h"

namespace imaging {

Status StatusFromError(std::error_code error) {
    using std::errc;
    if (error == errc::no_such_file_or_directory || error == errc::not_a_directory) return FileNotFound;
    if (error == errc::permission_denied || error == errc::operation_not_permitted ||
        error == errc::read_only_file_system || error == errc::is_a_directory)
        return AccessDenied;
    if (error == errc::not_enough_memory) return OutOfMemory;
    return Win32Error;
}

}  // namespace imaging
