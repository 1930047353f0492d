#include "wizard/shell/SettingsStore.h"

#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/UserFolders.h"
#include "wizard/shell/RegFile.h"

namespace fs = std::filesystem;

namespace {

std::string KeyOf(RegRoot root, const std::string& keyPath) { return RootName(root) + "\\" + keyPath; }

QString FileName(const fs::path& file) { return QString::fromLocal8Bit(file.c_str()); }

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

// Replaces the file as a whole: a reader, or a save killed half-way, sees the old file or
// the new one, never a part, and no temporary file is left behind.
bool ReplaceFile(const fs::path& file, const std::string& text, QFileDevice::Permissions newFileMode) {
    QSaveFile out(FileName(file));
    std::error_code error;
    const bool existed = fs::exists(file, error);
    // Unbuffered, so that a full disk fails the write itself: a failed flush at commit time
    // would go unreported and leave an empty file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (!existed) out.setPermissions(newFileMode);
    if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// A save killed between writing its temporary file and renaming it leaves the temporary
// ("user.reg.XXXXXX", or ".user.reg.XXXXXX" from older versions). Under the lock no other save
// has one open, so any there is such a leftover.
void RemoveLeftTemporaries(const fs::path& file) {
    const std::string name = file.filename().string() + ".";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
        std::string other = entry.path().filename().string();
        if (other.starts_with('.')) other.erase(0, 1);
        const bool temporary = other.size() == name.size() + 6 && other.starts_with(name) &&
            std::all_of(other.begin() + name.size(), other.end(), [](char c) { return std::isalnum(c); });
        if (temporary) fs::remove(entry.path(), error);
    }
}

}  // namespace

fs::path StoreFile(RegRoot root) {
    if (root == RegRoot::LocalMachine) {
        std::string directory = platform::EnvironmentVariable("PICTAVO_SYSTEM_CONFIG_DIR");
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

bool WriteStoreValues(RegRoot root, const std::string& keyPath, const std::vector<StoreValue>& values) {
    const fs::path file = StoreFile(root);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // Read, change and replace under the lock, so that two saves never lose each other's values.
    const platform::FileLock lock(file.string() + ".lock");
    if (!lock.Held()) return false;

    // A file that is there but cannot be read is not replaced: its values would be lost.
    const auto text = ReadText(file);
    if (!text) return false;
    RegFile contents = ParseRegFile(*text);
    if (contents.damaged && !text->empty()) {
        fs::copy_file(file, file.string() + ".damaged", fs::copy_options::overwrite_existing, error);
        if (error) return false;
    }
    RemoveLeftTemporaries(file);
    for (const StoreValue& value : values) contents.Set(KeyOf(root, keyPath), value.name, value.value);

    using P = QFileDevice;
    const P::Permissions mode = root == RegRoot::LocalMachine
        ? P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther
        : P::ReadOwner | P::WriteOwner;
    return ReplaceFile(file, FormatRegFile(contents), mode);
}
