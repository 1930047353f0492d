#include "wizard/shell/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/UserFolders.h"
#include "wizard/shell/RegFile.h"

namespace fs = std::filesystem;

namespace {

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

// A save killed before its rename leaves its temporary behind: ".partial-XXXXXX" (or, from
// older versions, "user.reg.XXXXXX" and ".user.reg.XXXXXX"). Under the lock no other save has
// one open, so any in the store's folder is such a leftover.
void RemoveLeftTemporaries(const fs::path& file) {
    auto randomTail = [](std::string_view name, std::string_view head) {
        return name.size() == head.size() + 6 && name.starts_with(head) &&
            std::all_of(name.begin() + head.size(), name.end(), [](char c) { return std::isalnum(c); });
    };
    const std::string old = file.filename().string() + ".";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (randomTail(name, ".partial-") || randomTail(name, old) || randomTail(name, "." + old))
            fs::remove(entry.path(), error);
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

    // Replaced whole, so a reader or a save killed half-way sees the old file or the new one; the
    // path reaches the system as its bytes, so a config folder whose name is no UTF-8 works too.
    using P = fs::perms;
    const P mode = root == RegRoot::LocalMachine
        ? P::owner_read | P::owner_write | P::group_read | P::others_read
        : P::owner_read | P::owner_write;
    const std::string bytes = FormatRegFile(contents);
    // A store that is a link (into a folder of dotfiles, say) stays one: its target is replaced.
    const fs::path target = fs::is_symlink(file, error) ? fs::canonical(file, error) : file;
    return !platform::ReplaceFile(
        error ? file : target,
        [&](std::FILE* out) { return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(); },
        platform::Durability::Unsynced, mode);
}
