#pragma once
#include <array>
#include <string>
#include <vector>

// The page styles, in the order the page information page offers them.
inline constexpr std::array<const char*, 4> kAlbumStyles = {"Web-album", "Single page 4 cols",
                                                            "Single page 5 cols", "Single page 6 cols"};

// What a page style takes from the template set and writes.
struct AlbumStyle {
    std::string pictureTemplate;    // template of the picture page
    std::string thumbnailTemplate;  // template of the thumbnail page
    std::string thumbnailPage;      // the thumbnail page's file in the album
    int columns;
    int cellLine;  // the layout line (0-based) that holds the cell text
    // The entry page index.htm is written from album.htm (when the thumbnail page is not it).
    bool WritesEntryPage() const { return thumbnailPage != "index.htm"; }
};

// The style of a TemplateType, compared exactly, letter case included; anything unknown is
// the six-column single page.
AlbumStyle StyleFor(const std::string& templateType);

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
// of that name wins), the thumbnail page and, for the web album, the entry page, each in one
// step (a file that cannot be written keeps its old content). A step that fails is passed
// over and the others still run; the result names the files that could not be written.
std::vector<std::string> WritePages(const PageJob& job, const std::vector<std::string>& outputNames);
