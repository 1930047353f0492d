#pragma once
#include <filesystem>

namespace platform {

// An exclusive advisory lock on a lock file (made when missing), waited for and held while
// the object lives. The system drops it when the process ends, however it ends, so a killed
// holder never leaves a lock that blocks the next one.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened or locked.
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

}  // namespace platform
