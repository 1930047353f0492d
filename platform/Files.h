#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// True when both paths exist and reach one file (the same spelling, a link or a different
// spelling of it, any kind of file).
bool SameFile(const std::filesystem::path& first, const std::filesystem::path& second);

// What identifies one version of a regular file: a rewrite changes at least one of these.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// Nothing when the path names no regular file.
std::optional<FileVersion> VersionOf(const std::filesystem::path& file);

// Removes the name when it is not a folder; a folder of that name is never deleted.
// False when nothing was removed.
bool RemoveFile(const std::filesystem::path& file);

enum class FolderUse { Read, Write };

// Whether we may list and enter the folder (Read) or create files in it (Write).
bool MayUseFolder(const std::filesystem::path& folder, FolderUse use);

}  // namespace platform
