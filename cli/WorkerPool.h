#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

class InterruptWatch;

// The worker processes alive at one moment, each started with an argv array (posix_spawn,
// never a shell) in a process group of its own, so that a Ctrl-C on the terminal reaches
// only pictavo-cli, which decides what happens to them.
class WorkerPool {
public:
    struct Ended {
        std::size_t tag;
        int status;  // as waitpid reports it
    };

    // Starts argv[0]; false when it cannot be started.
    bool Start(const std::vector<std::string>& argv, std::size_t tag);
    std::size_t Alive() const { return running.size(); }
    // Waits until at least one worker has ended, or until the watch has counted more than
    // seenInterrupts Ctrl-Cs; returns the workers that ended (reaped).
    std::vector<Ended> Wait(const InterruptWatch& watch, int seenInterrupts);
    // Sends the signal to every worker alive.
    void Signal(int signal) const;

private:
    struct Running {
        pid_t pid;
        std::size_t tag;
    };
    std::vector<Running> running;

    std::vector<Ended> Reap();
};
