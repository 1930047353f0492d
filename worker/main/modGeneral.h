#pragma once
// The worker's start-up routine.
#include <string>
#include <vector>

namespace modGeneral {

// Exit statuses of a run.
enum ExitStatus : int {
    Written = 0,         // the output file (every one of a one-load job) has been written
    MessageShown = 1,    // a problem with the command line was reported
    NothingWritten = 2,  // the job ran (or was refused) and left no new output file (or not all)
};

// Runs the job named by the arguments after the program's name and gives the exit
// status. The program's own directory becomes the current one first, so relative paths
// are taken from there.
int Main(const std::vector<std::string>& arguments);

}  // namespace modGeneral
