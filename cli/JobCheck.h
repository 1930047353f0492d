#pragma once
#include <string>
#include <vector>

struct CliOptions;
struct JobSettings;

// Fills what the page information page would have filled on a first run (the default title,
// the first template, "Web-album") and refuses, with a UsageError, a job the build cannot
// make: a template or style that does not exist, sizes or a quality out of range, an
// advanced option in the simple mode, a source or target folder that cannot be used.
// `templates` are the sets found in `templateFolder`.
void CompleteAndCheck(JobSettings& job, const CliOptions& options, const std::string& templateFolder,
                      const std::vector<std::string>& templates);
