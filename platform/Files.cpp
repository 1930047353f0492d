#include "platform/Files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool SameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    struct stat a {
    }, b{};
    if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<FileVersion> VersionOf(const std::filesystem::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                       status.st_mtim.tv_nsec};
}

bool RemoveFile(const std::filesystem::path& file) { return unlink(file.c_str()) == 0; }

bool MayUseFolder(const std::filesystem::path& folder, FolderUse use) {
    return access(folder.c_str(), use == FolderUse::Write ? (W_OK | X_OK) : (R_OK | X_OK)) == 0;
}

}  // namespace platform
