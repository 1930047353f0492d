#include "platform/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path HomeFolder() {
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
    }
    return home;
}

}  // namespace

std::filesystem::path UserConfigFolder() {
    std::filesystem::path folder = Environment("XDG_CONFIG_HOME");
    if (folder.empty() || folder.is_relative()) folder = HomeFolder() / ".config";
    return folder;
}

}  // namespace platform
