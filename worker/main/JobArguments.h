#pragma once
// The job from the worker's argument vector (the arguments after the program's name).
#include <string>
#include <vector>

#include "worker/main/JobLine.h"

namespace worker {

// When the arguments have exactly the wizard's shape (-i, the input, -o, the output, one of
// -a/-m/-n, then its numbers one an element: three for -a and -m, at least one for -n), the
// paths and numbers are taken whole from their elements, so a path holding an option text
// ("web-albums", "photo-old.jpg") stays intact. Any other shape is joined with single blanks
// and read as a job line.
JobOrMessage JobFromArguments(const std::vector<std::string>& arguments);

}  // namespace worker
