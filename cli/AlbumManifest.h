#pragma once
// The hidden file pictavo-cli keeps in an album's folder: for each picture, what its files
// were made from, so that a rebuild converts only what changed and removes only what it made.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kManifestName = ".pictavo-album";

struct ManifestEntry {
    std::string source;  // the picture's file name as listed
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t hash = 0;             // of the source's bytes
    std::vector<std::string> jobLines;  // the worker jobs that made its files
    std::vector<std::string> outputs;   // the files they wrote, names in the album's folder
    friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

struct AlbumManifest {
    std::string workerVersion;
    std::vector<ManifestEntry> entries;
    friend bool operator==(const AlbumManifest&, const AlbumManifest&) = default;
};

// The text of a manifest and back; nothing when the text is not one this program wrote.
std::string ManifestText(const AlbumManifest& manifest);
std::optional<AlbumManifest> ParseManifest(const std::string& text);

// The folder's manifest, nothing when it has none (or none that can be read).
std::optional<AlbumManifest> ReadManifest(const std::filesystem::path& folder);
// Replaces the folder's manifest whole (a temporary file renamed over it); false on failure.
bool WriteManifest(const std::filesystem::path& folder, const AlbumManifest& manifest);

// A hash of the file's bytes; nothing when it cannot be read.
std::optional<std::uint64_t> HashFile(const std::filesystem::path& file);
