#include "WorkerProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace worker_test {

std::string BuiltWorker() { return std::string(PICTAVO_BIN_DIR) + "/process"; }

WorkerProcess::WorkerProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        std::string name = variable.substr(0, variable.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && !environment.count(name))
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers, environmentPointers;
    for (std::string& element : argv) argvPointers.push_back(element.data());
    argvPointers.push_back(nullptr);
    for (std::string& variable : variables) environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    int failure = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                              environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    errorPipe = pipeEnds[0];
    if (failure != 0) {
        pid = -1;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(failure));
    }
}

WorkerProcess::~WorkerProcess() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (errorPipe >= 0) close(errorPipe);
}

WorkerOutcome WorkerProcess::Finish() {
    WorkerOutcome outcome;
    char buffer[4096];
    for (ssize_t got; (got = read(errorPipe, buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            outcome.standardError.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    pid = -1;
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    outcome.peakKilobytes = usage.ru_maxrss;
    outcome.cpuTime = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return outcome;
}

WorkerOutcome RunWorker(const std::vector<std::string>& arguments,
                        const std::map<std::string, std::string>& environment) {
    return WorkerProcess(BuiltWorker(), arguments, environment).Finish();
}

pid_t WaitForChild(pid_t parent) {
    std::error_code error;
    const std::filesystem::path parentProgram =
        std::filesystem::read_symlink("/proc/" + std::to_string(parent) + "/exe", error);
    for (int attempt = 0; attempt < 6000; ++attempt) {
        DIR* processes = opendir("/proc");
        for (dirent* entry; processes && (entry = readdir(processes));) {
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            // The fields after the name, which is in parentheses and may hold blanks.
            size_t close = line.rfind(')');
            char state = 0;
            long parentPid = 0;
            if (close == std::string::npos ||
                std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parentPid) != 2 ||
                parentPid != parent)
                continue;
            // Until its exec the child still runs the parent's program, with the parent's
            // arguments: wait for its own.
            const std::filesystem::path program =
                std::filesystem::read_symlink(std::string("/proc/") + entry->d_name + "/exe", error);
            if (error || program == parentProgram) continue;
            // The entry belongs to the listing: read it before the listing is closed.
            const pid_t child = static_cast<pid_t>(std::stol(entry->d_name));
            closedir(processes);
            return child;
        }
        if (processes) closedir(processes);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

}  // namespace worker_test
