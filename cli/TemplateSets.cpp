#include "cli/TemplateSets.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

std::vector<std::string> TemplateSets(const std::string& templatesDir) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(templatesDir, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        std::error_code typeError;
        if (!name.starts_with('.') && entries->is_directory(typeError)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int order = strcasecmp(a.c_str(), b.c_str());
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}
