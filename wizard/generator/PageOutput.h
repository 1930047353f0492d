#pragma once
#include <string>
#include <vector>

// What the pages phase needs besides the list of converted pictures.
struct PageJob {
    std::string templateDirectory;  // the chosen template set, no trailing separator
    std::string storePath;          // the album's directory, ends in a separator
    std::string templateType;
    std::string pageTitle;
    std::string pageInfo;
    std::vector<std::string> supportFiles;  // the template's support files, as listed
};

// The picture list script: a line per picture, its number the position in the list.
std::vector<std::string> PicturesScript(const std::vector<std::string>& outputNames);

// Writes the picture page, photos.js, the support files (after photos.js, so a support file
// of that name wins), the thumbnail page and, for the web album, the entry page. Each step
// that fails is passed over; the others still run.
void WritePages(const PageJob& job, const std::vector<std::string>& outputNames);
