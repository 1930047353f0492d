#include "worker/main/ErrorMessage.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Process.h"
#include "platform/ProgramPlaces.h"

namespace worker {
namespace {

bool HasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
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
