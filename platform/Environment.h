#pragma once
#include <string>

namespace platform {

// The value of an environment variable; empty when it is not set.
std::string EnvironmentVariable(const char* name);

}  // namespace platform
