#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Signals.h"

// The worker processes alive at one moment, each started with an argv array (never a shell)
// in a process group of its own, so that a Ctrl-C on the terminal reaches only pictavo-cli,
// which decides what happens to them.
class WorkerPool {
public:
    struct Ended {
        std::size_t tag;
        platform::ExitStatus status;
    };

    // Starts argv[0]; the system's reason when it cannot be started, empty when it started.
    std::string Start(const std::vector<std::string>& argv, std::size_t tag);
    std::size_t Alive() const { return running.size(); }
    // Waits until at least one worker has ended, or until the watch has counted more than
    // seenInterrupts Ctrl-Cs; returns the workers that ended (reaped).
    std::vector<Ended> Wait(const platform::InterruptWatch& watch, int seenInterrupts);
    // Asks every worker alive to stop, or ends them at once.
    void Stop(platform::StopRequest request) const;

private:
    struct Running {
        platform::ProcessId id;
        std::size_t tag;
    };
    std::vector<Running> running;

    std::vector<Ended> Reap();
};
