#pragma once
#include <stdexcept>
#include <string>

#include "wizard/generator/ResizeJob.h"

// The worker program could not be started; the build passes over that job.
struct WorkerNotStarted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Starts programDirectory/programName with the job's argv (never through a shell) and waits
// for it to end, without a time limit. Its exit status is not read. Throws WorkerNotStarted.
void runResize(const std::string& programDirectory, const std::string& programName, const ResizeJob& job);
