#include "cli/JobCheck.h"

#include <algorithm>
#include <filesystem>

#include "cli/CliOptions.h"
#include "platform/Files.h"
#include "wizard/generator/PageOutput.h"
#include "wizard/shell/DefaultPageTitle.h"
#include "wizard/shell/JobSettings.h"

namespace {

// Where a value came from, for the message: the option, or the saved settings.
std::string Origin(bool given, const std::string& option) {
    return given ? option : option + " (from the saved settings)";
}

void CheckFolder(const std::string& path, const std::string& option, bool given, bool written) {
    if (path.empty()) throw UsageError("No folder given: use " + option + " DIR.");
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        throw UsageError(Origin(given, option) + " " + path + ": The selected directory does not exist.");
    if (!platform::MayUseFolder(path, written ? platform::FolderUse::Write : platform::FolderUse::Read))
        throw UsageError(Origin(given, option) + " " + path + ": the folder cannot be " +
                         (written ? "written." : "read."));
}

// "Web-album", ... and "Single page 6 cols".
std::string StyleNames() {
    std::string names;
    for (std::size_t i = 0; i < kAlbumStyles.size(); ++i)
        names += std::string(i == 0                            ? ""
                                 : i + 1 < kAlbumStyles.size() ? ", "
                                                               : " and ") +
            "\"" + kAlbumStyles[i] + "\"";
    return names;
}

void CheckPositive(int32_t value, const std::string& option, bool given) {
    if (value <= 0)
        throw UsageError(Origin(given, option) + " is " + std::to_string(value) +
                         "; sizes must be at least 1.");
}

}  // namespace

void CompleteAndCheck(JobSettings& job, const CliOptions& options, const std::string& templateFolder,
                      const std::vector<std::string>& templates) {
    if (templates.empty()) throw UsageError("No template sets were found in " + templateFolder + ".");
    if (!options.title && job.PageTitle.empty()) job.PageTitle = DefaultPageTitle();
    if (!options.templateName && job.Template.empty()) job.Template = templates.front();
    if (!options.style && job.TemplateType.empty()) job.TemplateType = kAlbumStyles.front();

    if (std::find(templates.begin(), templates.end(), job.Template) == templates.end())
        throw UsageError(Origin(options.templateName.has_value(), "--template") + " \"" + job.Template +
                         "\" does not exist; --list-templates shows those there are.");
    if (std::find(kAlbumStyles.begin(), kAlbumStyles.end(), job.TemplateType) == kAlbumStyles.end())
        throw UsageError(Origin(options.style.has_value(), "--style") + " \"" + job.TemplateType +
                         "\" is not one of " + StyleNames() + ".");

    if (job.Advanced == 0) {
        if (!options.advancedOnly.empty())
            throw UsageError(options.advancedOnly.front() +
                             " applies in the advanced mode only; add --advanced.");
    } else {
        CheckPositive(job.Width, "--thumb width", options.thumb.has_value());
        CheckPositive(job.Height, "--thumb height", options.thumb.has_value());
        CheckPositive(job.PWidth, "--max-width", options.maxWidth.has_value());
        CheckPositive(job.PHeight, "--max-height", options.maxHeight.has_value());
        if (job.Quality < 1 || job.Quality > 100)
            throw UsageError(Origin(options.quality.has_value(), "--quality") + " is " +
                             std::to_string(job.Quality) + "; it must be from 1 to 100.");
    }

    CheckFolder(job.SourcePath, "--source", options.source.has_value(), false);
    CheckFolder(job.StorePath, "--target", options.target.has_value(), true);
}
