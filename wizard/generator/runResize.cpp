#include "wizard/generator/runResize.h"

#include "platform/Process.h"

void runResize(const std::string& programDirectory, const std::string& programName, const ResizeJob& job) {
    const std::filesystem::path program = std::filesystem::path(programDirectory) / programName;
    const platform::Spawned worker = platform::Spawn(program, job.Argv(program.string()));
    if (!worker.Started()) throw WorkerNotStarted(program.string() + ": " + worker.error);
    platform::WaitFor(worker.id);
}
