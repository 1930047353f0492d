#pragma once
// A rebuild that redoes only what changed: the pictures whose source, job or worker differ
// from what the folder's manifest records, and the removal of the files of pictures gone
// from the source, of those files the manifest names only.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/AlbumManifest.h"
#include "platform/Files.h"
#include "wizard/generator/PictureWork.h"

class AlbumUpdate {
public:
    // `previous` is the folder's manifest; without one every picture is converted.
    AlbumUpdate(std::filesystem::path storePath, std::string workerVersion,
                std::optional<AlbumManifest> previous);

    // Per picture, whether it must be converted: a new or changed source (a changed size or
    // time whose bytes hash the same counts as unchanged), a changed job line or worker, a
    // missing file, or a file shared with such a picture or with one gone from the source.
    // Removes the files of pictures gone from the source that no listed picture writes.
    std::vector<bool> Plan(const std::vector<PictureWork>& pictures);
    // The picture at that position was converted and both its files written.
    void Converted(std::size_t picture);
    // The manifest after the run: the pictures converted now, the others as recorded before
    // (their files, if any, are still those), and none gone from the source.
    AlbumManifest Result() const;

private:
    std::filesystem::path storePath;
    std::string workerVersion;
    std::optional<AlbumManifest> previous;
    std::vector<PictureWork> pictures;
    std::vector<std::optional<platform::FileVersion>> identities;
    std::vector<std::optional<ManifestEntry>> kept;  // what the manifest will say of each picture
};

// What the manifest records of the worker: its version, the identity of its program and
// whether each picture is one run or the wizard's two (--exact), so that a rebuilt worker or
// the other form redoes every picture.
std::string WorkerVersion(const std::filesystem::path& worker, bool exact);
