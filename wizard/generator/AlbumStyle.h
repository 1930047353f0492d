#pragma once
#include <array>
#include <string>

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
