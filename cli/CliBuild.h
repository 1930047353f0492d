#pragma once
#include <string>

#include "cli/CliOptions.h"

struct JobSettings;

// Where the build finds its parts: the template sets beside pictavo-cli, and the worker.
struct ProgramPlaces {
    std::string programDirectory;
    std::string workerDirectory;
};

// Builds the album of the job with the wizard's album build, its pictures converted by up to
// options.jobs workers at once; reports the pictures not written. Returns the exit status:
// 0 all written, 1 some not, 130 after Ctrl-C.
int BuildAlbum(JobSettings& job, const ProgramPlaces& places, const CliOptions& options);
