#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "wizard/shell/JobSettings.h"

// A temporary installation and job for album builds: `program` holds the built worker
// (linked, when asked for) and templates/mini from the test fixtures;
// `source` and `target` start empty. Everything goes when the sandbox does.
class AlbumSandbox {
public:
    explicit AlbumSandbox(bool withWorker = true);

    static std::filesystem::path BuiltWorker();
    static std::filesystem::path Fixtures();

    // A copy of a fixture picture ("tiny.gif", "tiny.jpg", "tiny.bmp") under the name.
    static void AddPicture(const std::filesystem::path& folder, const std::string& name,
                           const std::string& fixture = "tiny.gif");
    // The names in the folder, sorted by bytes.
    static std::vector<std::string> Names(const std::filesystem::path& folder);

    // The simple mode with the fixture template in the web-album style, from `source` to
    // `target` (without trailing separators).
    JobSettings Job() const;

    TempFolder folder;
    std::filesystem::path root = folder.path(), program = root / "program dir", source = root / "source",
                          target = root / "target";
};
