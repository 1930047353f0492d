#include "wizard/shell/modExecute.h"

#include <filesystem>

#include "wizard/shell/ProgramDirectory.h"
#include "wizard/shell/ShellOpen.h"

void OpenDocument(const std::string& target) {
    Shell().Open(target, std::filesystem::path(ProgramDirectory()).string());
}

void OpenHomePage() { Shell().Open(HomePageUrl, "/"); }
