#include "wizard/shell/modExecute.h"

#include <filesystem>

#include "platform/ProgramPlaces.h"
#include "wizard/shell/ShellOpen.h"

void OpenDocument(const std::string& target) {
    Shell().Open(target, platform::ExecutableDirectory().string());
}

void OpenHomePage() { Shell().Open(HomePageUrl, "/"); }
