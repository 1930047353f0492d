#pragma once
#include <string>
#include <string_view>

// Every occurrence of `from` replaced by `to`, letters compared exactly, in one pass from
// left to right: the inserted text is not searched again.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
