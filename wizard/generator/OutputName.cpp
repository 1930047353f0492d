#include "wizard/generator/OutputName.h"

#include "wizard/generator/Placeholders.h"

std::string OutputName(const std::string& sourceName) {
    std::string name = sourceName;
    for (const char* ending : {".bmp", ".gif", ".dib", ".jpeg", ".wmf", ".emf"})
        name = ReplaceAll(name, ending, ".jpg");
    return name;
}

std::string ThumbnailName(const std::string& outputName) { return "thumb_" + outputName; }

std::string DisplayCopyName(const std::string& outputName) { return "org_" + outputName; }
