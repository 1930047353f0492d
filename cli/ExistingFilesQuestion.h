#pragma once
#include <functional>
#include <string>

#include "cli/CliOptions.h"

// The answer to the build's question about image files already in the target: --clear is
// Yes, --keep is No; otherwise the question is asked on the terminal (y/N), and with no
// terminal the files are kept.
std::function<bool(const std::string& text, const std::string& title)>
ExistingFilesQuestion(CliOptions::Existing existing);
