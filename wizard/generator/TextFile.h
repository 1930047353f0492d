#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text files of the album, as bytes in the locale's character set.

// Splits a text into lines: a carriage return ends a line (with a line feed after it, that
// belongs to the end); a line feed alone belongs to the line. A text that ends with its line
// end has no empty line after it.
std::vector<std::string> SplitTextLines(std::string_view text);

// The lines of a file, or nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// Each line followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);

// True when the file exists and holds exactly these bytes.
bool HoldsBytes(const std::string& path, std::string_view bytes);

// Replaces the file with the bytes in one step (a temporary file renamed over it), unless it
// holds them already; false when it cannot be written, and then the old file is as it was.
bool WriteTextFile(const std::string& path, std::string_view bytes);
