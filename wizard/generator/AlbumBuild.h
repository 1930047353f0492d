#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProgramPlaces.h"
#include "wizard/generator/PictureWork.h"
#include "wizard/generator/ResizeJob.h"
#include "wizard/shell/JobSettings.h"

// What the build needs from the window that drives it.
struct AlbumWindow {
    // The question about image files already in the target; true for Yes.
    std::function<bool(const std::string& text, const std::string& title)> AskYesNo;
    // Processes pending window events (where Cancel takes effect).
    std::function<void()> ProcessEvents;
    // Shows the progress: value of maximum.
    std::function<void(double value, double maximum)> ShowProgress;
    // The run flag, owned by the window: the build sets it to 1 when it starts, Cancel to 0.
    int* RunFlag = nullptr;
};

// What a build could not do, for the page or the program that reports it.
struct AlbumShortfall {
    // No source or no album folder was given: nothing was written anywhere.
    bool noFolder = false;
    // Pictures left out of the album because the worker wrote no thumbnail or no display copy.
    std::vector<std::string> unconverted;
    // Files of the album (pages, photos.js, support files) that could not be written.
    std::vector<std::string> unwritten;
    // The first worker that could not be started, as its path and the system's reason; empty
    // when every one started.
    std::string workerNotStarted;

    bool None() const { return !noFolder && unconverted.empty() && unwritten.empty(); }
};

// The album build: listing, worker runs, page output. It knows no widgets; the generation
// page and pictavo-cli drive it.
class AlbumBuild {
public:
    AlbumBuild(JobSettings& job, platform::ProgramPlaces places, AlbumWindow window);

    // The generation page's load: the simple mode's fixed values, the support-file listing.
    void Prepare();
    // Each picture also gets a large copy ("large_" + output name) fitted into width by height.
    void AddLargeCopies(int32_t width, int32_t height) { largeCopies = {width, height}; }
    // The build: question and deletion, listing, the pictures converted one job after
    // another, pages. True when it ran to the end, false after a Cancel.
    bool Run();
    // The same phases in the same order, the pictures converted by `convert`.
    bool Run(const PictureConversion& convert);

    const std::vector<std::string>& Generated() const { return lstGenerated; }
    const AlbumShortfall& Shortfall() const { return shortfall; }

    // The jobs of a listed picture, thumbnail first.
    PictureWork WorkFor(const std::string& sourceName) const;

private:
    // Sets the run flag to 1 and empties the list of pictures done.
    void Start();
    // Asks the question when the target holds image files and, on Yes, deletes by pattern:
    // "*.htm", "*.jpg", "*.gif", "*.js". When the target is the source folder only the files
    // this build writes go: the copies of its pictures, its pages and the set's support files.
    void ClearTarget();
    // Gives SourcePath and StorePath a trailing separator.
    void CompleteDirectories();
    // The source pictures in listing order; none when the folder cannot be listed.
    std::vector<std::string> ListSources() const;
    // The wizard's conversion: each picture's thumbnail, then its display copy, with the
    // window's events processed after each and Cancel taking effect there.
    std::vector<bool> ConvertOneAfterAnother(const std::vector<PictureWork>& pictures);
    // Writes the pages, photos.js and the support files for these output names; the files
    // that could not be written.
    std::vector<std::string> WritePagesFor(const std::vector<std::string>& outputNames) const;
    // Writes the facts file, photos-info.js, for the listed source pictures, in the pages' order;
    // false when it could not be written.
    bool WriteFactsFor(const std::vector<std::string>& sourceNames) const;

    bool Running() const { return *window.RunFlag != 0; }
    // False when the worker could not be started; the first reason is kept for the shortfall.
    bool RunJob(const ResizeJob& job);
    void ShowProgress(double value, double maximum) const;
    void ProcessEvents() const;
    std::string TemplateDirectory() const;

    JobSettings& job;
    platform::ProgramPlaces places;
    AlbumWindow window;
    int ownRunFlag = 0;  // when the window brings none
    std::vector<std::string> fileCopyTo;
    std::vector<std::string> lstGenerated;
    std::vector<std::string> listedSources;  // the source of each entry of lstGenerated
    AlbumShortfall shortfall;
    std::optional<std::pair<int32_t, int32_t>> largeCopies;
};
