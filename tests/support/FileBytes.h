#pragma once
#include <filesystem>
#include <string>

// A whole file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Writes the file with exactly these bytes, making the folders it lies in.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
