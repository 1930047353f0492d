#include "wizard/shell/SettingsStore.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/UserFolders.h"
#include "wizard/shell/RegFile.h"

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string KeyOf(RegRoot root, const std::string& keyPath) { return RootName(root) + "\\" + keyPath; }

// The file's text; nothing when it exists but cannot be read. A missing file is empty.
std::optional<std::string> ReadText(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return error ? std::nullopt : std::optional<std::string>("");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Holds an exclusive flock on the store's lock file beside it for its lifetime.
class StoreLock {
public:
    explicit StoreLock(const fs::path& file) {
        fd = open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;
        int result;
        do result = flock(fd, LOCK_EX);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~StoreLock() {
        if (fd >= 0) close(fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

void SyncDirectory(const fs::path& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Writes the text to a temporary file in the same folder and renames it over the file, so
// that a reader sees the old file or the new one, never a part.
bool ReplaceFile(const fs::path& file, const std::string& text, mode_t mode) {
    std::string temporary = file.parent_path() / ".";
    temporary += file.filename().string();
    temporary += ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), file.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(file.parent_path());
    return true;
}

}  // namespace

fs::path StoreFile(RegRoot root) {
    if (root == RegRoot::LocalMachine) {
        std::string directory = Environment("PICTAVO_SYSTEM_CONFIG_DIR");
        if (directory.empty()) directory = "/etc/pictavo";
        return fs::path(directory) / "system.reg";
    }
    return platform::UserConfigFolder() / "pictavo" / "user.reg";
}

std::string RootName(RegRoot root) {
    return root == RegRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::optional<RegValue> ReadStoreValue(RegRoot root, const std::string& keyPath, const std::string& name) {
    const auto text = ReadText(StoreFile(root));
    if (!text) return std::nullopt;
    const RegFile file = ParseRegFile(*text);
    const RegValue* value = file.Find(KeyOf(root, keyPath), name);
    if (!value) return std::nullopt;
    return *value;
}

bool WriteStoreValue(RegRoot root, const std::string& keyPath, const std::string& name,
                     const RegValue& value) {
    const fs::path file = StoreFile(root);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const StoreLock lock(file);
    if (!lock.Held()) return false;

    // A file that is there but cannot be read is not replaced: its values would be lost.
    const auto text = ReadText(file);
    if (!text) return false;
    RegFile contents = ParseRegFile(*text);
    if (contents.damaged && !text->empty()) {
        fs::copy_file(file, file.string() + ".damaged", fs::copy_options::overwrite_existing, error);
        if (error) return false;
    }
    contents.Set(KeyOf(root, keyPath), name, value);

    struct stat old {};
    const mode_t mode = stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777)
        : root == RegRoot::LocalMachine               ? 0644
                                                      : 0600;
    return ReplaceFile(file, FormatRegFile(contents), mode);
}
