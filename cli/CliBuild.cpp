#include "cli/CliBuild.h"

#include <cstdio>
#include <optional>

#include "cli/AlbumManifest.h"
#include "cli/AlbumUpdate.h"
#include "cli/ExistingFilesQuestion.h"
#include "cli/ParallelConversion.h"
#include "cli/PrintableText.h"
#include "cli/ProgressDisplay.h"
#include "cli/UnwrittenPictures.h"
#include "platform/Files.h"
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
    // A target that holds an album of ours is updated unless --clear asks for a fresh one;
    // the manifest then decides what goes, so the question is not asked.
    std::optional<AlbumManifest> manifest = ReadManifest(job.StorePath);
    const bool updating = (options.update || (manifest && options.existing != CliOptions::Existing::Clear)) &&
        !platform::SameFile(job.StorePath, job.SourcePath);
    AlbumUpdate update(job.StorePath, WorkerVersion(places.worker / ResizeJob().program, options.exact),
                       updating ? std::move(manifest) : std::nullopt);

    // The conversion has its own progress and its own Ctrl-C: the build only asks the question.
    AlbumWindow window;
    window.AskYesNo = updating ? [](const std::string&, const std::string&) { return false; }
                               : ExistingFilesQuestion(options.existing);
    AlbumBuild build(job, places, window);
    if (options.large) build.AddLargeCopies(options.large->first, options.large->second);
    build.Prepare();

    // Watched from the conversion (after the question) until the pages are written, so a
    // Ctrl-C late in the run still leaves an album.
    std::optional<platform::InterruptWatch> watch;
    std::vector<PictureWork> converted;
    ConversionOutcome outcome;
    build.Run([&](const std::vector<PictureWork>& pictures) {
        watch.emplace();
        const std::vector<bool> planned = update.Plan(pictures);
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (!planned[i]) continue;
            positions.push_back(i);
            converted.push_back(pictures[i]);
        }
        ProgressDisplay progress(ProgressMode(options), stdout, converted.size());
        outcome = ConvertPictures(converted, places.worker.string(), options.jobs, !options.exact, *watch,
                                  [&](std::size_t done) { progress.Update(done); });
        progress.Finish();

        std::vector<bool> listed(pictures.size(), true);
        for (std::size_t j = 0; j < positions.size(); ++j) {
            listed[positions[j]] = outcome.listed[j];
            if (outcome.listed[j] && BothWritten(converted[j], outcome, j)) update.Converted(positions[j]);
        }
        return listed;
    });
    WriteManifest(job.StorePath, update.Result());
    const std::size_t generated = build.Generated().size();

    const std::vector<std::string> unwritten = UnwrittenPictures(converted, outcome);
    // Said once: every picture after it fails for the same reason.
    if (!outcome.workerNotStarted.empty())
        std::fprintf(stderr, "pictavo-cli: the worker could not be started: %s\n",
                     PrintableText(outcome.workerNotStarted).c_str());
    for (const std::string& line : unwritten) std::fprintf(stderr, "pictavo-cli: %s\n", line.c_str());
    // The old file of that name, if any, is kept whole.
    for (const std::string& file : build.Shortfall().unwritten)
        std::fprintf(stderr, "pictavo-cli: %s could not be written.\n", PrintableText(file).c_str());
    if (outcome.cancelled || (watch && watch->Count() > 0)) {
        std::fprintf(stderr, "pictavo-cli: cancelled; the pages show the %zu pictures done.\n", generated);
        return 130;
    }
    return unwritten.empty() && build.Shortfall().None() ? 0 : 1;
}
