#include "cli/AlbumUpdate.h"

#include <map>
#include <set>

#include "version.h"

namespace {

std::vector<std::string> JobLines(const PictureWork& picture) {
    std::vector<std::string> lines = {picture.thumbnail.Line(), picture.displayCopy.Line()};
    if (picture.largeCopy) lines.push_back(picture.largeCopy->Line());
    return lines;
}

// The name of a file in the album's folder: what follows its last separator.
std::string NameInFolder(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::vector<std::string> Outputs(const PictureWork& picture) {
    std::vector<std::string> outputs = {NameInFolder(picture.thumbnail.output),
                                        NameInFolder(picture.displayCopy.output)};
    if (picture.largeCopy) outputs.push_back(NameInFolder(picture.largeCopy->output));
    return outputs;
}

// A name the manifest may have removed: a plain file name, never a path out of the folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
        name.find('\\') == std::string::npos;
}

}  // namespace

AlbumUpdate::AlbumUpdate(std::filesystem::path storePath, std::string workerVersion,
                         std::optional<AlbumManifest> previous)
    : storePath(std::move(storePath)), workerVersion(std::move(workerVersion)),
      previous(std::move(previous)) {}

std::vector<bool> AlbumUpdate::Plan(const std::vector<PictureWork>& listed) {
    pictures = listed;
    identities.assign(pictures.size(), std::nullopt);
    kept.assign(pictures.size(), std::nullopt);
    std::map<std::string, const ManifestEntry*> recorded;
    if (previous)
        for (const ManifestEntry& entry : previous->entries) recorded.emplace(entry.source, &entry);
    const bool sameWorker = previous && previous->workerVersion == workerVersion;

    std::vector<bool> unchanged(pictures.size(), false);
    std::set<std::string> dirty;  // files some picture must write anew
    std::set<std::string> written;
    std::set<std::string> listedNames;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PictureWork& picture = pictures[i];
        listedNames.insert(picture.name);
        identities[i] = platform::VersionOf(picture.thumbnail.input);
        for (const std::string& output : Outputs(picture)) written.insert(output);
        auto found = recorded.find(picture.name);
        bool same = sameWorker && found != recorded.end() && identities[i] &&
            found->second->jobLines == JobLines(picture) && found->second->outputs == Outputs(picture) &&
            identities[i]->size == found->second->size;
        for (const std::string& output : Outputs(picture))
            same = same && platform::VersionOf(storePath / output);
        if (found != recorded.end()) kept[i] = *found->second;
        if (same) {
            ManifestEntry entry = *found->second;
            const platform::FileVersion& now = *identities[i];
            if (now.modifiedSeconds != entry.modifiedSeconds ||
                now.modifiedNanoseconds != entry.modifiedNanoseconds) {
                // Touched, perhaps rewritten with the same size: its bytes decide.
                same = HashFile(picture.thumbnail.input) == entry.hash;
                entry.modifiedSeconds = now.modifiedSeconds;
                entry.modifiedNanoseconds = now.modifiedNanoseconds;
            }
            if (same) kept[i] = entry;
            unchanged[i] = same;
        }
        if (!same)
            for (const std::string& output : Outputs(picture)) dirty.insert(output);
    }

    std::set<std::string> stale;
    if (previous) {
        for (const ManifestEntry& entry : previous->entries) {
            if (listedNames.count(entry.source)) continue;
            for (const std::string& output : entry.outputs) {
                dirty.insert(output);
                if (!written.count(output) && PlainName(output)) stale.insert(output);
            }
        }
    }
    for (const std::string& name : stale) platform::RemoveFile(storePath / name);

    std::vector<bool> convert(pictures.size(), false);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        bool shared = false;
        for (const std::string& output : Outputs(pictures[i])) shared = shared || dirty.count(output);
        convert[i] = !unchanged[i] || shared;
    }
    return convert;
}

void AlbumUpdate::Converted(std::size_t i) {
    if (i >= pictures.size() || !identities[i]) return;
    std::optional<std::uint64_t> hash = HashFile(pictures[i].thumbnail.input);
    if (!hash) return;
    const platform::FileVersion& identity = *identities[i];
    kept[i] = ManifestEntry{pictures[i].name,
                            identity.size,
                            identity.modifiedSeconds,
                            identity.modifiedNanoseconds,
                            *hash,
                            JobLines(pictures[i]),
                            Outputs(pictures[i])};
}

AlbumManifest AlbumUpdate::Result() const {
    AlbumManifest manifest;
    manifest.workerVersion = workerVersion;
    for (const std::optional<ManifestEntry>& entry : kept)
        if (entry) manifest.entries.push_back(*entry);
    return manifest;
}

std::string WorkerVersion(const std::filesystem::path& worker, bool exact) {
    std::string version = PICTAVO_VERSION_TEXT;
    version += exact ? " two runs" : " one run";
    if (std::optional<platform::FileVersion> program = platform::VersionOf(worker))
        for (std::int64_t part : {program->size, program->modifiedSeconds, program->modifiedNanoseconds}) {
            version += ' ';
            version += std::to_string(part);
        }
    return version;
}
