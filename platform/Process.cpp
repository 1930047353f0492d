#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

class SpawnAttributes {
public:
    explicit SpawnAttributes(SpawnOptions options) {
        posix_spawnattr_init(&attributes);
        if (!options.ownGroup) return;
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGCHLD, SIGPIPE, SIGTERM}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes; }

private:
    posix_spawnattr_t attributes;
};

ExitStatus StatusOf(int status) {
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WEXITSTATUS(status)};
}

}  // namespace

Spawned Spawn(const std::filesystem::path& program, const std::vector<std::string>& argv,
              SpawnOptions options) {
    // A missing program fails here, without the cost of making a process for it.
    if (access(program.c_str(), X_OK) != 0) return {-1, std::strerror(errno)};
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const SpawnAttributes attributes(options);
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), arguments.data(), environ);
    if (error != 0) return {-1, std::strerror(error)};
    return {pid, {}};
}

std::optional<ExitStatus> WaitFor(ProcessId child) {
    int status = 0;
    for (;;) {
        if (waitpid(child, &status, 0) == child) return StatusOf(status);
        if (errno != EINTR) return std::nullopt;
    }
}

std::optional<ExitStatus> Ended(ProcessId child) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child) return std::nullopt;
    return StatusOf(status);
}

void Stop(ProcessId child, StopRequest request) {
    kill(child, request == StopRequest::Polite ? SIGTERM : SIGKILL);
}

}  // namespace platform
