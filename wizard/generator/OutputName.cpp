#include "wizard/generator/OutputName.h"

#include <string_view>

#include "wizard/generator/Placeholders.h"

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every occurrence of the lower-case `ending`, in any letter case, made ".jpg", left to right.
std::string ReplaceAnyCase(const std::string& name, std::string_view ending) {
    std::string folded = name;
    for (char& c : folded) c = AsciiLower(c);
    std::string result;
    std::size_t start = 0;
    for (std::size_t found; (found = folded.find(ending, start)) != std::string::npos;
         start = found + ending.size()) {
        result.append(name, start, found - start);
        result.append(".jpg");
    }
    result.append(name, start);
    return result;
}

}  // namespace

std::string OutputName(const std::string& sourceName) {
    std::string name = sourceName;
    for (const char* ending : {".bmp", ".gif", ".dib", ".jpeg", ".wmf", ".emf"})
        name = ReplaceAll(name, ending, ".jpg");
    // ".tiff" before ".tif", which would leave an "f" behind.
    for (const char* ending : {".png", ".webp", ".heic", ".heif", ".avif", ".jxl", ".tiff", ".tif", ".dng",
                               ".cr2", ".cr3", ".nef", ".arw", ".orf", ".rw2", ".raf", ".pef", ".srw"})
        name = ReplaceAnyCase(name, ending);
    return name;
}

std::string ThumbnailName(const std::string& outputName) { return "thumb_" + outputName; }

std::string DisplayCopyName(const std::string& outputName) { return "org_" + outputName; }

std::string LargeCopyName(const std::string& outputName) { return "large_" + outputName; }
