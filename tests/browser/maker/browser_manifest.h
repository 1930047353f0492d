#pragma once
#include <filesystem>
#include <string>
#include <vector>

// One album the browser tests open, as they read it from albums.json.
struct MadeAlbum {
    std::string folder;  // below the albums folder
    std::string templateName;
    std::string style;
    std::string pictures;            // which set of source pictures
    std::vector<std::string> names;  // the output names, in album order
    bool built = false;
};

// Writes the list of albums as JSON (UTF-8, names as they are on disk).
bool WriteManifest(const std::filesystem::path& file, const std::vector<MadeAlbum>& albums);
