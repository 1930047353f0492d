#include "wizard/generator/AlbumStyle.h"

AlbumStyle StyleFor(const std::string& templateType) {
    if (templateType == "Web-album") return {"albumphoto.htm", "nav.htm", "album.htm", 2, 1};
    if (templateType == "Single page 4 cols") return {"photo.htm", "index.htm", "index.htm", 4, 0};
    if (templateType == "Single page 5 cols") return {"photo.htm", "index.htm", "index.htm", 5, 0};
    return {"photo.htm", "index.htm", "index.htm", 6, 0};
}
