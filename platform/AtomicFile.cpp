#include "platform/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// Files are created as open() would create them: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

constexpr std::string_view kHiddenPrefix = ".partial-";
constexpr size_t kHiddenTail = 6;  // random letters, as mkostemp's XXXXXX

// A hidden name of its own length, so that an output name as long as the folder allows fits.
std::filesystem::path HiddenName(const std::filesystem::path& folder) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name(kHiddenPrefix);
    for (size_t i = 0; i < kHiddenTail; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return folder / name;
}

bool IsHiddenName(const std::string& name) {
    if (name.size() != kHiddenPrefix.size() + kHiddenTail ||
        name.compare(0, kHiddenPrefix.size(), kHiddenPrefix) != 0)
        return false;
    for (size_t i = kHiddenPrefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// A file with a hidden name is locked by its writer for as long as it has that name, so that
// RemoveStalePartialFiles can tell a killed writer's file from one being written. Where the file
// system has no locks the cleaner cannot lock it either, and leaves it. False when the file lost
// its name before the lock.
bool LockedWhileNamed(int fd) {
    flock(fd, LOCK_EX);
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// A file being written, with or without a name of its own until it is put in place.
struct NewFile {
    int fd = -1;
    std::filesystem::path temporary;  // empty while the file has no name

    std::error_code Create(const std::filesystem::path& folder) {
        fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) return {};
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return LastError();
        // A cleaner may take the file between its making and its lock; then it is made again.
        for (int attempt = 0;; ++attempt) {
            std::string pattern = (folder / (std::string(kHiddenPrefix) + "XXXXXX")).string();
            fd = mkostemp(pattern.data(), O_CLOEXEC);
            if (fd < 0) return LastError();
            if (LockedWhileNamed(fd)) {
                temporary = pattern;
                break;
            }
            close(fd);
            if (attempt == 100) return std::make_error_code(std::errc::resource_unavailable_try_again);
        }
        fchmod(fd, NewFileMode());
        return {};
    }

    // Gives the file the name `path`, replacing what stood there.
    std::error_code PutInPlace(const std::filesystem::path& path) {
        if (temporary.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
            if (errno != EEXIST) return LastError();
            // The name is taken: link under a hidden one and rename that over it.
            flock(fd, LOCK_EX);
            for (int attempt = 0; temporary.empty(); ++attempt) {
                const std::filesystem::path hidden = HiddenName(path.parent_path());
                if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    temporary = hidden;
                else if (errno != EEXIST || attempt == 100)
                    return LastError();
            }
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) return LastError();
        temporary.clear();
        return {};
    }

    ~NewFile() {
        if (!temporary.empty()) unlink(temporary.c_str());
    }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::error_code SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    const std::error_code error = fsync(fd) == 0 ? std::error_code() : LastError();
    close(fd);
    return error;
}

}  // namespace

std::error_code ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write,
                            Durability durability, std::optional<std::filesystem::perms> newFileMode) {
    if (!path.has_filename()) return std::make_error_code(std::errc::invalid_argument);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    NewFile made;
    if (std::error_code error = made.Create(folder)) return error;
    if (newFileMode) {
        // Set before any byte is written, so a private file is never readable by others.
        struct stat old {};
        const mode_t mode = stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : mode_t(*newFileMode);
        if (fchmod(made.fd, mode) != 0) {
            const std::error_code error = LastError();
            close(made.fd);
            return error;
        }
    }
    // Closed however `write` leaves, by a throw too, so no descriptor holds the new file open.
    std::unique_ptr<std::FILE, FileCloser> file(fdopen(made.fd, "wb"));
    if (!file) {
        const std::error_code error = LastError();
        close(made.fd);
        return error;
    }
    const bool written = write(file.get());
    std::error_code error;
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) error = LastError();
    if (!error && durability == Durability::Synced && fsync(made.fd) != 0) error = LastError();
    // The descriptor stays open until the file has its name: the link is made through it.
    if (!error && written) error = made.PutInPlace(path);
    if (std::fclose(file.release()) != 0 && !error) error = LastError();
    if (!error && !written) error = std::make_error_code(std::errc::operation_canceled);
    if (!error && durability == Durability::Synced) error = SyncFolder(folder);
    return error;
}

void RemoveStalePartialFiles(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (!IsHiddenName(path.filename().string())) continue;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // Locked, a writer is still at work on it; the name checked again, it is still the file locked.
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            unlink(path.c_str());
        close(fd);
    }
}

}  // namespace platform
