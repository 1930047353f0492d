#include "CliProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

extern char** environ;

CliProcess::CliProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                       const std::filesystem::path& folder, const std::filesystem::path& output)
    : outFile(output.empty() ? folder / "cli.out" : output), errFile(folder / "cli.err") {
    std::string program = std::string(PICTAVO_BIN_DIR) + "/pictavo-cli";
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : env) variables[name] = value;
    std::vector<std::string> envText;
    for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);

    std::vector<char*> argvPointers, envPointers;
    for (std::string& a : argv) argvPointers.push_back(a.data());
    argvPointers.push_back(nullptr);
    for (std::string& e : envText) envPointers.push_back(e.data());
    envPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int failed =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + program);
}

ProgramResult CliProcess::Wait() {
    int status = 0;
    waitpid(child, &status, 0);
    ProgramResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::filesystem::is_regular_file(outFile)) result.out = ReadBytes(outFile);
    result.err = ReadBytes(errFile);
    return result;
}

ProgramResult RunCli(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                     const std::filesystem::path& folder, const std::filesystem::path& output) {
    return CliProcess(args, env, folder, output).Wait();
}
