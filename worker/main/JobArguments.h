#pragma once
// The job from the worker's argument vector (the arguments after the program's name).
#include <string>
#include <variant>
#include <vector>

#include "worker/main/JobLine.h"

namespace worker {

// When the arguments have exactly the wizard's shape (-i, the input, -o, the output, one of
// -a/-m/-n, then its numbers one an element: three for -a and -m, at least one for -n), the
// paths and numbers are taken whole from their elements, so a path holding an option text
// ("web-albums", "photo-old.jpg") stays intact. Any other shape is joined with single blanks
// and read as a job line.
JobOrMessage JobFromArguments(const std::vector<std::string>& arguments);

// The option that starts the one-load form: "--one-load -i INPUT", then one or more outputs,
// each "-o OUTPUT" and a conversion as in the job line ("-a Q W H", "-m Q W H", "-n Q"),
// every part an element of its own. All outputs are drawn from one load of the input. The
// wizard never writes it, so each of its lines keeps its meaning.
inline constexpr const char* kOneLoadOption = "--one-load";

using JobsOrMessage = std::variant<std::vector<Job>, JobMessage>;

// The jobs of the arguments: those of the one-load form (which, malformed, is an
// UndefinedError) or the one job of JobFromArguments.
JobsOrMessage JobsFromArguments(const std::vector<std::string>& arguments);

}  // namespace worker
