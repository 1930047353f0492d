#pragma once
// Runs the built worker as a process: an argv array, a controlled environment, standard
// error captured.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace worker_test {

struct WorkerOutcome {
    int exitStatus = -1;  // -1 when the process did not exit normally
    std::string standardError;
    long peakKilobytes = 0;                // its peak resident memory
    std::chrono::microseconds cpuTime{0};  // user and system time, which other load barely changes
};

// The built `process` beside the other programs.
std::string BuiltWorker();

class WorkerProcess {
public:
    // Starts `program` with the arguments. The environment is the test's own without
    // DISPLAY and WAYLAND_DISPLAY, then `environment` on top.
    WorkerProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment = {});
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    pid_t Pid() const { return pid; }
    // Reads standard error to its end and waits for the process.
    WorkerOutcome Finish();

private:
    pid_t pid = -1;
    int errorPipe = -1;
};

// Runs the built worker to its end.
WorkerOutcome RunWorker(const std::vector<std::string>& arguments,
                        const std::map<std::string, std::string>& environment = {});

// The first child process of `parent` that runs a program of its own (has made its exec),
// waited for up to about a minute; -1 if none.
pid_t WaitForChild(pid_t parent);

}  // namespace worker_test
