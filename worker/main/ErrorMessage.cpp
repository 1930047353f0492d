#include "worker/main/ErrorMessage.h"

#include <cstdio>
#include <string>

#include "platform/Environment.h"
#include "platform/Process.h"
#include "platform/ProgramPlaces.h"

namespace worker {
namespace {

bool HasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!platform::EnvironmentVariable(name).empty()) return true;
    }
    return false;
}

void ShowBox(std::string_view text) {
    const std::filesystem::path helper = platform::ExecutableDirectory() / "process-message";
    const platform::Spawned box = platform::Spawn(helper, {helper.string(), std::string(text)});
    if (box.Started()) platform::WaitFor(box.id);
}

}  // namespace

void ShowMessage(std::string_view text) {
    std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    if (HasGraphicalSession()) ShowBox(text);
}

}  // namespace worker
