#include "worker/main/ErrorMessage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ProgramPlaces.h"

extern char** environ;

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
    std::string helper = (platform::ExecutableDirectory() / "process-message").string();
    std::string message(text);
    char* argv[] = {helper.data(), message.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

}  // namespace

void ShowMessage(std::string_view text) {
    std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
    if (HasGraphicalSession()) ShowBox(text);
}

}  // namespace worker
