#include "platform/Terminal.h"

#include <unistd.h>

namespace platform {

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace platform
