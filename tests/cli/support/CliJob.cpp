#include "CliJob.h"

#include <fstream>
#include <regex>

#include "CliWorkerLog.h"
#include "wizard/generator/FileListing.h"

void CliJob::UseFakeWorker(int milliseconds) {
    env["PICTAVO_WORKER_DIR"] = FakeWorkerDir().string();
    env["PICTAVO_FAKE_WORKER_LOG"] = workerLog.string();
    env["PICTAVO_FAKE_WORKER_MS"] = std::to_string(milliseconds);
}

std::vector<std::string> CliJob::Args(const std::vector<std::string>& more) const {
    std::vector<std::string> args = {"--source", source.string(), "--target",   target.string(),
                                     "--title",  "Test album",    "--template", FirstTemplate(),
                                     "--style",  "Web-album",     "--simple",   "--quiet"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

ProgramResult CliJob::Run(const std::vector<std::string>& more) const {
    return RunCli(Args(more), env, sandbox.path());
}

std::string FirstTemplate() {
    std::vector<std::string> sets = ListDirectories(std::string(PICTAVO_BIN_DIR) + "/templates");
    return sets.empty() ? "" : sets.front();
}

std::vector<std::string> ListedPictures(const std::filesystem::path& album) {
    std::vector<std::string> names;
    std::ifstream file(album / "photos.js");
    const std::regex entry(R"(varPictures\[(\d+)\] = 'org_(.*)'\r?)");
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (std::regex_match(line, match, entry)) names.push_back(match[2]);
    }
    return names;
}
