#include "cli/CliBuild.h"

#include <cstdio>
#include <optional>

#include "cli/ExistingFilesQuestion.h"
#include "cli/ParallelConversion.h"
#include "cli/ProgressDisplay.h"
#include "cli/UnwrittenPictures.h"
#include "platform/Signals.h"
#include "platform/Terminal.h"
#include "wizard/generator/AlbumBuild.h"

namespace {

ProgressDisplay::Mode ProgressMode(const CliOptions& options) {
    if (options.quiet) return ProgressDisplay::Mode::Quiet;
    return platform::OutputIsTerminal() ? ProgressDisplay::Mode::Bar : ProgressDisplay::Mode::Lines;
}

}  // namespace

int BuildAlbum(JobSettings& job, const platform::ProgramPlaces& places, const CliOptions& options) {
    // The conversion has its own progress and its own Ctrl-C: the build only asks the question.
    AlbumWindow window;
    window.AskYesNo = ExistingFilesQuestion(options.existing);
    AlbumBuild build(job, places, window);
    build.Prepare();

    // Watched from the conversion (after the question) until the pages are written, so a
    // Ctrl-C late in the run still leaves an album.
    std::optional<platform::InterruptWatch> watch;
    std::vector<PictureWork> pictures;
    ConversionOutcome outcome;
    build.Run([&](const std::vector<PictureWork>& listed) {
        watch.emplace();
        pictures = listed;
        ProgressDisplay progress(ProgressMode(options), stdout, pictures.size());
        outcome = ConvertPictures(pictures, places.worker.string(), options.jobs, !options.exact, *watch,
                                  [&](std::size_t done) { progress.Update(done); });
        progress.Finish();
        return outcome.listed;
    });
    const std::size_t generated = build.Generated().size();

    const std::vector<std::string> unwritten = UnwrittenPictures(pictures, outcome);
    for (const std::string& line : unwritten) std::fprintf(stderr, "pictavo-cli: %s\n", line.c_str());
    if (outcome.cancelled || (watch && watch->Count() > 0)) {
        std::fprintf(stderr, "pictavo-cli: cancelled; the pages show the %zu pictures done.\n", generated);
        return 130;
    }
    return unwritten.empty() ? 0 : 1;
}
