#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "tests/support/TempFolder.h"

// A pictavo-cli job in a sandbox: src/ holds the pictures, album/ receives the album, and the
// settings stores lie in the sandbox, never the user's.
struct CliJob {
    TempFolder sandbox;
    std::filesystem::path source = sandbox.Folder("src");
    std::filesystem::path target = sandbox.Folder("album");
    std::filesystem::path workerLog = sandbox.path() / "worker.log";
    std::map<std::string, std::string> env = {
        {"XDG_CONFIG_HOME", sandbox.Folder("config").string()},
        {"PICTAVO_SYSTEM_CONFIG_DIR", sandbox.Folder("system").string()},
    };

    // Runs the fake worker in place of the real one, each job taking the given time.
    void UseFakeWorker(int milliseconds);
    // The options that make a complete job, then the given ones.
    std::vector<std::string> Args(const std::vector<std::string>& more = {}) const;
    ProgramResult Run(const std::vector<std::string>& more = {}) const;
};

// The first template set beside the programs.
std::string FirstTemplate();
// The names listed in an album's photos.js, without "org_", in order.
std::vector<std::string> ListedPictures(const std::filesystem::path& album);
