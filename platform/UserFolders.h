#pragma once
#include <filesystem>

namespace platform {

// The folder under which the user's programs keep their settings:
// ${XDG_CONFIG_HOME:-$HOME/.config}, an empty or relative XDG_CONFIG_HOME ignored, and the
// home folder taken from the user database when HOME is not set.
std::filesystem::path UserConfigFolder();

}  // namespace platform
