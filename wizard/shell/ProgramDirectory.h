#pragma once
#include <string>

// The directory of the running executable, without a trailing separator; empty if the
// system cannot tell it.
std::string ProgramDirectory();
