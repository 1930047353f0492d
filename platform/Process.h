#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using ProcessId = int;

struct SpawnOptions {
    // A process group of its own and the signal state of a fresh program, so that a Ctrl-C on
    // the terminal reaches only us and we decide what happens to the child.
    bool ownGroup = false;
};

// A started child, or the reason it did not start.
struct Spawned {
    ProcessId id = -1;
    std::string error;  // empty when started
    bool Started() const { return error.empty(); }
};

// How a child ended: its exit code, or the signal that ended it.
struct ExitStatus {
    bool signalled = false;
    int code = 0;  // the exit code, or the signal's number
};

// Starts the program with the argv array (argv[0] included), never through a shell, in our
// environment. A program that is missing or not executable fails without a process made.
Spawned Spawn(const std::filesystem::path& program, const std::vector<std::string>& argv,
              SpawnOptions options = {});

// Waits for the child to end, without a time limit; a signal caught meanwhile does not end
// the wait. Nothing when it is no child of ours.
std::optional<ExitStatus> WaitFor(ProcessId child);

// The child's end when it has ended (it is then reaped), nothing while it runs.
std::optional<ExitStatus> Ended(ProcessId child);

enum class StopRequest { Polite, Forced };

// Asks the child to stop (it may clean up first) or ends it at once.
void Stop(ProcessId child, StopRequest request);

}  // namespace platform
