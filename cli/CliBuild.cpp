#include "cli/CliBuild.h"

#include <cstdio>

#include "cli/ExistingFilesQuestion.h"
#include "cli/ParallelConversion.h"
#include "cli/ProgressDisplay.h"
#include "cli/UnwrittenPictures.h"
#include "platform/Signals.h"
#include "platform/Terminal.h"
#include "wizard/generator/AlbumBuild.h"
#include "wizard/generator/OutputName.h"

namespace {

ProgressDisplay::Mode ProgressMode(const CliOptions& options) {
    if (options.quiet) return ProgressDisplay::Mode::Quiet;
    return platform::OutputIsTerminal() ? ProgressDisplay::Mode::Bar : ProgressDisplay::Mode::Lines;
}

// The two jobs of each listed picture, as the sequential build would run them.
std::vector<PictureWork> PictureJobs(const AlbumBuild& build, const std::vector<std::string>& sources) {
    std::vector<PictureWork> pictures;
    for (const std::string& name : sources)
        pictures.push_back({name, build.ThumbnailJobFor(name), build.DisplayCopyJobFor(name)});
    return pictures;
}

}  // namespace

int BuildAlbum(JobSettings& job, const platform::ProgramPlaces& places, const CliOptions& options) {
    // The conversion has its own progress and its own Ctrl-C: the build only asks the question.
    AlbumWindow window;
    window.AskYesNo = ExistingFilesQuestion(options.existing);
    AlbumBuild build(job, places, window);
    build.Prepare();
    build.Start();
    build.ClearTarget();
    build.CompleteDirectories();
    std::vector<PictureWork> pictures = PictureJobs(build, build.ListSources());

    // Watched until the pages are written, so a Ctrl-C late in the run still leaves an album.
    platform::InterruptWatch watch;
    ProgressDisplay progress(ProgressMode(options), stdout, pictures.size());
    ConversionOutcome outcome = ConvertPictures(pictures, places.worker.string(), options.jobs, watch,
                                                [&](std::size_t done) { progress.Update(done); });
    progress.Finish();

    std::vector<std::string> generated, listedSources;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!outcome.listed[i]) continue;
        generated.push_back(OutputName(pictures[i].name));
        listedSources.push_back(pictures[i].name);
    }
    build.WritePagesFor(generated);
    build.WriteFactsFor(listedSources);

    const std::vector<std::string> unwritten = UnwrittenPictures(pictures, outcome);
    for (const std::string& line : unwritten) std::fprintf(stderr, "pictavo-cli: %s\n", line.c_str());
    if (outcome.cancelled || watch.Count() > 0) {
        std::fprintf(stderr, "pictavo-cli: cancelled; the pages show the %zu pictures done.\n",
                     generated.size());
        return 130;
    }
    return unwritten.empty() ? 0 : 1;
}
