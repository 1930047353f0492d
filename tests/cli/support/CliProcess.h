#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProgramResult {
    int status = -1;  // the exit status, or 128 + the signal that ended the program
    std::string out, err;
};

// The built pictavo-cli run as a process: stdin from /dev/null, stdout and stderr into files
// of the given folder (stdout into `output` instead when one is given, such as /dev/full), the
// environment this process has plus the given variables.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const std::filesystem::path& folder, const std::filesystem::path& output = {});
    pid_t pid() const { return child; }
    ProgramResult Wait();

private:
    pid_t child = -1;
    std::filesystem::path outFile, errFile;
};

ProgramResult RunCli(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                     const std::filesystem::path& folder, const std::filesystem::path& output = {});
