#include "wizard/generator/runResize.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

void runResize(const std::string& programDirectory, const std::string& programName, const ResizeJob& job) {
    const std::string programPath = programDirectory + "/" + programName;
    std::vector<std::string> args = job.Argv(programPath);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // A missing program fails here, without the cost of making a process for it.
    if (access(programPath.c_str(), X_OK) != 0)
        throw WorkerNotStarted(programPath + ": " + std::strerror(errno));
    pid_t pid = 0;
    const int error = posix_spawn(&pid, programPath.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) throw WorkerNotStarted(programPath + ": " + std::strerror(error));

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}
