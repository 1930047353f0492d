#pragma once
#include <string_view>

namespace worker {

// Tells the user of a command-line problem: a line "Error: <text>" on standard error and,
// in a graphical session, a modal box from the helper `process-message` beside the program,
// waited for. The worker itself loads no GUI library; a helper that cannot be started leaves
// the standard-error line as the only trace.
void ShowMessage(std::string_view text);

}  // namespace worker
