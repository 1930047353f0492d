#pragma once
#include <string>

#include "cli/CliOptions.h"
#include "platform/ProgramPlaces.h"

struct JobSettings;

// Builds the album of the job with the wizard's album build, its pictures converted by up to
// options.jobs workers at once; reports the pictures not written. Returns the exit status:
// 0 all written, 1 some not, 130 after Ctrl-C.
int BuildAlbum(JobSettings& job, const platform::ProgramPlaces& places, const CliOptions& options);
