#include "cli/UnwrittenPictures.h"

#include "cli/PrintableText.h"

#include <filesystem>
#include <system_error>

namespace {

// The worker removes an old output before it writes, so a file there is this run's work
// unless the job never started.
bool Written(const ResizeJob& job, bool notStarted) {
    std::error_code error;
    return !notStarted && std::filesystem::exists(job.output, error);
}

}  // namespace

bool BothWritten(const PictureWork& picture, const ConversionOutcome& outcome, std::size_t i) {
    return Written(picture.thumbnail, outcome.thumbnailNotStarted[i]) &&
        Written(picture.displayCopy, outcome.displayCopyNotStarted[i]);
}

std::vector<std::string> UnwrittenPictures(const std::vector<PictureWork>& pictures,
                                           const ConversionOutcome& outcome) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!outcome.listed[i]) continue;
        const bool thumbnail = Written(pictures[i].thumbnail, outcome.thumbnailNotStarted[i]);
        const bool displayCopy = Written(pictures[i].displayCopy, outcome.displayCopyNotStarted[i]);
        if (thumbnail && displayCopy) continue;
        const char* what = !thumbnail && !displayCopy
            ? "neither the thumbnail nor the display copy was written"
            : !thumbnail ? "the thumbnail was not written"
                         : "the display copy was not written";
        lines.push_back(PrintableText(pictures[i].name) + ": " + what + ".");
    }
    return lines;
}
