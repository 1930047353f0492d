#include "wizard/generator/AlbumBuild.h"

#include <filesystem>
#include <system_error>

#include "platform/Files.h"
#include "wizard/generator/AlbumFacts.h"
#include "wizard/generator/FileListing.h"
#include "wizard/generator/OutputName.h"
#include "wizard/generator/PageOutput.h"
#include "wizard/generator/runResize.h"

namespace {

const char* const kQuestion =
    "There are already image files stored in the target directory. Should they be removed?";

// The source pictures (and the image files that bring the question), the template's
// support files.
const char* const kPicturePatterns =
    "*.gif;*.jpg;*.bmp;*.jpeg;*.emf;*.png;*.webp;*.wmf;*.dib;*.heic;*.heif;*.avif;*.jxl;*.tif;*.tiff;"
    "*.dng;*.cr2;*.cr3;*.nef;*.arw;*.orf;*.rw2;*.raf;*.pef;*.srw";
const char* const kSupportPatterns = "*.js;*.gif;*.jpg";

// The patterns deleted on Yes, in their order.
const char* const kDeletePatterns[] = {"*.htm", "*.jpg", "*.gif", "*.js"};

// An empty path stays empty: made "/" it would list the root folder's pictures.
void CompleteDirectory(std::string& path) {
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '/';
}

}  // namespace

AlbumBuild::AlbumBuild(JobSettings& job, platform::ProgramPlaces places, AlbumWindow window)
    : job(job), places(std::move(places)), window(std::move(window)) {
    if (!this->window.RunFlag) this->window.RunFlag = &ownRunFlag;
}

void AlbumBuild::Prepare() {
    if (job.Advanced == 0) {
        job.Quality = kSimpleMode.Quality;
        job.Width = kSimpleMode.Width;
        job.Height = kSimpleMode.Height;
        job.PWidth = kSimpleMode.PWidth;
        job.PHeight = kSimpleMode.PHeight;
        job.intStretch = 0;
    }
    fileCopyTo = ListFiles(TemplateDirectory(), kSupportPatterns);
}

bool AlbumBuild::Run() {
    Start();
    ClearTarget();
    CompleteDirectories();
    const std::vector<std::string> sources = ListSources();
    const double maximum = static_cast<double>(sources.size()) + 1;
    double progress = 0;
    ShowProgress(progress, maximum);

    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!Running()) break;
        RunJob(ThumbnailJobFor(sources[i]));
        ProcessEvents();
        // A picture cancelled after its thumbnail is not listed; the thumbnail stays.
        if (!Running()) break;
        RunJob(DisplayCopyJobFor(sources[i]));
        lstGenerated.push_back(OutputName(sources[i]));
        listedSources.push_back(sources[i]);
        progress = static_cast<double>(i) + 1;
        ShowProgress(progress, maximum);
        ProcessEvents();
    }

    // The pages are written after a Cancel too, for the pictures listed by then.
    WritePagesFor(lstGenerated);
    WriteFactsFor(listedSources);
    ShowProgress(progress + 1, maximum);
    return Running();
}

void AlbumBuild::Start() {
    *window.RunFlag = 1;
    lstGenerated.clear();
    listedSources.clear();
}

void AlbumBuild::ClearTarget() {
    if (ListFiles(job.StorePath, kPicturePatterns).empty()) return;
    if (!window.AskYesNo || !window.AskYesNo(kQuestion, "Question")) return;

    // Deleting by pattern in the source folder itself would take the user's own pictures:
    // there only what an album writes goes.
    // The same folder however it is spelled (links, "..", a trailing separator).
    const bool sourceFolder = platform::SameFile(job.StorePath, job.SourcePath);
    auto isAlbumFile = [&](const std::string& name) {
        if (name == "index.htm" || name == "photo.htm" || name == "album.htm" || name == "photos.js" ||
            name == "photos-info.js" || name.starts_with("thumb_") || name.starts_with("org_") ||
            name.starts_with("large_"))
            return true;
        for (const std::string& support : fileCopyTo)
            if (name == support) return true;
        return false;
    };
    for (const char* pattern : kDeletePatterns) {
        for (const std::string& name : ListFiles(job.StorePath, pattern)) {
            if (sourceFolder && !isAlbumFile(name)) continue;
            std::error_code error;
            std::filesystem::remove(std::filesystem::path(job.StorePath) / name, error);
        }
    }
}

void AlbumBuild::CompleteDirectories() {
    CompleteDirectory(job.SourcePath);
    CompleteDirectory(job.StorePath);
}

std::vector<std::string> AlbumBuild::ListSources() const {
    return ListFiles(job.SourcePath, kPicturePatterns);
}

ResizeJob AlbumBuild::ThumbnailJobFor(const std::string& sourceName) const {
    return ThumbnailJob(job, sourceName);
}

ResizeJob AlbumBuild::DisplayCopyJobFor(const std::string& sourceName) const {
    return DisplayCopyJob(job, sourceName);
}

void AlbumBuild::WritePagesFor(const std::vector<std::string>& outputNames) const {
    WritePages(
        {TemplateDirectory(), job.StorePath, job.TemplateType, job.PageTitle, job.PageInfo, fileCopyTo},
        outputNames);
}

void AlbumBuild::WriteFactsFor(const std::vector<std::string>& sourceNames, bool largeCopies) const {
    WriteAlbumFacts(job.SourcePath, job.StorePath, sourceNames, largeCopies);
}

void AlbumBuild::RunJob(const ResizeJob& resize) const {
    try {
        runResize(places.worker.string(), resize.program, resize);
    } catch (const WorkerNotStarted&) {
        // That file is not made; the picture is listed all the same.
    }
}

void AlbumBuild::ShowProgress(double value, double maximum) const {
    if (window.ShowProgress) window.ShowProgress(value, maximum);
}

void AlbumBuild::ProcessEvents() const {
    if (window.ProcessEvents) window.ProcessEvents();
}

std::string AlbumBuild::TemplateDirectory() const { return (places.templates / job.Template).string(); }
