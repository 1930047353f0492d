#include "cli/WorkerPool.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include "cli/InterruptWatch.h"

extern char** environ;

namespace {

// The worker starts with the signal state of a fresh program, not pictavo-cli's.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes);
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
    const posix_spawnattr_t* get() const { return &attributes; }

private:
    posix_spawnattr_t attributes;
};

}  // namespace

bool WorkerPool::Start(const std::vector<std::string>& argv, std::size_t tag) {
    if (argv.empty()) return false;
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    static const SpawnAttributes attributes;
    pid_t pid = 0;
    if (posix_spawn(&pid, arguments[0], nullptr, attributes.get(), arguments.data(), environ) != 0)
        return false;
    running.push_back({pid, tag});
    return true;
}

std::vector<WorkerPool::Ended> WorkerPool::Reap() {
    std::vector<Ended> ended;
    for (auto it = running.begin(); it != running.end();) {
        int status = 0;
        if (waitpid(it->pid, &status, WNOHANG) == it->pid) {
            ended.push_back({it->tag, status});
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

std::vector<WorkerPool::Ended> WorkerPool::Wait(const InterruptWatch& watch, int seenInterrupts) {
    for (;;) {
        std::vector<Ended> ended = Reap();
        if (!ended.empty() || running.empty() || watch.Count() > seenInterrupts) return ended;
        watch.Wait();
    }
}

void WorkerPool::Signal(int signal) const {
    for (const Running& worker : running) kill(worker.pid, signal);
}
