#pragma once

namespace platform {

// Whether standard input or output is a terminal, where a person can answer or watch a bar.
bool InputIsTerminal();
bool OutputIsTerminal();

}  // namespace platform
