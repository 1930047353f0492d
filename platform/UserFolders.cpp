#include "platform/UserFolders.h"

#include <pwd.h>
#include <string>
#include <unistd.h>

#include "platform/Environment.h"

namespace platform {
namespace {

std::filesystem::path HomeFolder() {
    std::string home = EnvironmentVariable("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
    }
    return home;
}

}  // namespace

std::filesystem::path UserConfigFolder() {
    std::filesystem::path folder = EnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.empty() || folder.is_relative()) folder = HomeFolder() / ".config";
    return folder;
}

}  // namespace platform
