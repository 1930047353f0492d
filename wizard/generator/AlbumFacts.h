#pragma once
#include <optional>
#include <string>
#include <vector>

// The album's facts file, photos-info.js: for each picture of photos.js, in its order, the
// pixel sizes of its copies and what its source says of itself. The pages read it when it is
// there and work without it.

struct PixelSize {
    long width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PictureFacts {
    std::optional<PixelSize> thumbnail, displayCopy, largeCopy;  // none when the file is missing
    std::string taken;    // as "2024-09-14T16:03:11", local time; empty when unknown
    std::string camera;   // "Canon EOS 5D", empty when unknown
    std::string caption;  // UTF-8
    bool operator==(const PictureFacts&) const = default;
};

// The facts of one picture: its copies in the album's folder (named after outputName), its
// metadata from the source file. A damaged or unreadable file gives what could be read.
PictureFacts ReadPictureFacts(const std::string& sourceFile, const std::string& storePath,
                              const std::string& outputName, bool largeCopies);

// The facts script: a line per picture, numbered as in photos.js, texts escaped as there.
std::vector<std::string> FactsScript(const std::vector<PictureFacts>& pictures);

// Writes photos-info.js for the listed source pictures (their output names are those of
// photos.js); false when it cannot be written.
bool WriteAlbumFacts(const std::string& sourcePath, const std::string& storePath,
                     const std::vector<std::string>& sourceNames, bool largeCopies);
