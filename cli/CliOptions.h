#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct JobSettings;

// Bad usage: the message is shown as it stands and the program ends with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the command line asks for. Every job-settings override is optional: what is not
// given stays as the settings store has it.
struct CliOptions {
    std::optional<std::string> source, target, title, info, infoFile, templateName, style;
    std::optional<bool> advanced;
    std::optional<std::pair<int32_t, int32_t>> thumb;
    std::optional<std::pair<int32_t, int32_t>> large;  // a third copy per picture, for sharp screens
    std::optional<int32_t> maxWidth, maxHeight, quality;
    std::optional<bool> limitWidth, limitHeight, stretch;

    // The answer to the question about image files already in the target.
    enum class Existing { Ask, Clear, Keep } existing = Existing::Ask;
    std::size_t jobs = 0;  // 0: one per core
    bool quiet = false;
    // Each picture with the wizard's two worker runs instead of one run that writes both.
    bool exact = false;
    // Convert only what changed since the album in the target was made (the default when the
    // target holds one of ours and --clear is not given).
    bool update = false;
    bool save = false;
    bool listTemplates = false;
    bool listStyles = false;
    bool help = false;
    bool version = false;

    // Options that only the advanced mode uses, as typed, for the message when the mode is simple.
    std::vector<std::string> advancedOnly;
};

// args without the program name.
CliOptions ParseCommandLine(const std::vector<std::string>& args);

// Puts the overrides into the job settings (reading --info-file).
void ApplyOptions(const CliOptions& options, JobSettings& job);

// The text of --help.
std::string UsageText();
