#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace platform {

enum class Durability {
    Unsynced,  // whole or absent after a crash of the program
    Synced,    // the same after a crash of the machine: data and name are flushed to the disk
};

// Lets `write` fill a new file in the folder of `path` and, when it returns true, puts it in
// place of `path` whole: no half-written file ever stands under that name, and on any
// failure `path` is left as it was. The new file has no name until it is complete, so a
// process killed meanwhile (even by SIGKILL) leaves nothing behind; on file systems without
// unnamed files it is a hidden ".partial-" file, removed on every failure. Gives
// operation_canceled when `write` returned false. The new file has the mode a new file gets
// (0666 less the umask); with `newFileMode` it keeps the mode of the file it replaces instead,
// and one made where none stood gets `newFileMode`.
std::error_code ReplaceFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write,
                            Durability durability = Durability::Unsynced,
                            std::optional<std::filesystem::perms> newFileMode = std::nullopt);

// Removes from `folder` the hidden ".partial-" files that writers killed on a file system
// without unnamed files left behind. A writer locks its file while it writes, so only files no
// live process holds are removed: a concurrent build's files in the same folder stay.
void RemoveStalePartialFiles(const std::filesystem::path& folder);

}  // namespace platform
