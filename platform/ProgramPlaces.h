#pragma once
#include <filesystem>

namespace platform {

// The directory of the running executable; empty when the system cannot tell it.
std::filesystem::path ExecutableDirectory();

// Where a program in `program` finds the template sets and the worker: beside it in the build
// tree (and in a folder unpacked flat), in the prefix's share/ and libexec/ when installed in
// its bin/. Worked out from the program's own directory, so an installed tree can be moved.
struct ProgramPlaces {
    std::filesystem::path templates;  // one folder per template set
    std::filesystem::path worker;     // `process` and its helper `process-message`
};

ProgramPlaces PlacesOf(const std::filesystem::path& program);

// The places of the running program. PICTAVO_WORKER_DIR, when set, names the worker's folder
// instead: the tests run a stand-in from there.
ProgramPlaces RunningProgramPlaces();

}  // namespace platform
