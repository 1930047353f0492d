#include "wizard/generator/AlbumBuild.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/AtomicFile.h"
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
    return Run([this](const std::vector<PictureWork>& pictures) { return ConvertOneAfterAnother(pictures); });
}

bool AlbumBuild::Run(const PictureConversion& convert) {
    Start();
    // Joined to an empty folder name, every file would land in the current folder.
    if (job.SourcePath.empty() || job.StorePath.empty()) {
        shortfall.noFolder = true;
        ShowProgress(1, 1);
        return Running();
    }
    ClearTarget();
    CompleteDirectories();
    // A worker killed where the target has no unnamed files leaves its output's hidden file.
    platform::RemoveStalePartialFiles(job.StorePath);
    std::vector<PictureWork> pictures;
    for (const std::string& name : ListSources()) pictures.push_back(WorkFor(name));
    const double maximum = static_cast<double>(pictures.size()) + 1;
    ShowProgress(0, maximum);

    const std::vector<bool> listed = convert(pictures);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (i >= listed.size() || !listed[i]) continue;
        // The worker removes an old output before it writes, so what is there is this run's.
        std::error_code error;
        if (!std::filesystem::exists(pictures[i].thumbnail.output, error) ||
            !std::filesystem::exists(pictures[i].displayCopy.output, error)) {
            shortfall.unconverted.push_back(pictures[i].name);
            continue;
        }
        lstGenerated.push_back(OutputName(pictures[i].name));
        listedSources.push_back(pictures[i].name);
    }

    // The pages are written after a Cancel too, for the pictures listed by then.
    shortfall.unwritten = WritePagesFor(lstGenerated);
    if (!WriteFactsFor(listedSources)) shortfall.unwritten.push_back("photos-info.js");
    ShowProgress(static_cast<double>(lstGenerated.size()) + 1, maximum);
    return Running();
}

std::vector<bool> AlbumBuild::ConvertOneAfterAnother(const std::vector<PictureWork>& pictures) {
    std::vector<bool> listed(pictures.size(), false);
    const double maximum = static_cast<double>(pictures.size()) + 1;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!Running()) break;
        const bool thumbnail = RunJob(pictures[i].thumbnail);
        ProcessEvents();
        // A picture cancelled after its thumbnail is not listed; the thumbnail stays.
        if (!Running()) break;
        const bool displayCopy = RunJob(pictures[i].displayCopy);
        if (pictures[i].largeCopy) RunJob(*pictures[i].largeCopy);
        // A worker that never started made no copy; an old one there is not this run's.
        listed[i] = thumbnail && displayCopy;
        if (!listed[i]) shortfall.unconverted.push_back(pictures[i].name);
        ShowProgress(static_cast<double>(i) + 1, maximum);
        ProcessEvents();
    }
    return listed;
}

void AlbumBuild::Start() {
    *window.RunFlag = 1;
    lstGenerated.clear();
    listedSources.clear();
    shortfall = {};
}

void AlbumBuild::ClearTarget() {
    if (ListFiles(job.StorePath, kPicturePatterns).empty()) return;
    if (!window.AskYesNo || !window.AskYesNo(kQuestion, "Question")) return;

    // Deleting by pattern in the source folder itself would take the user's own pictures:
    // there only what this build writes goes (the same folder however it is spelled).
    const bool sourceFolder = platform::SameFile(job.StorePath, job.SourcePath);
    std::set<std::string> albumFiles = {"index.htm", "photo.htm", "album.htm", "photos.js", "photos-info.js"};
    if (sourceFolder) {
        albumFiles.insert(fileCopyTo.begin(), fileCopyTo.end());
        for (const std::string& picture : ListFiles(job.SourcePath, kPicturePatterns)) {
            const std::string output = OutputName(picture);
            albumFiles.insert({ThumbnailName(output), DisplayCopyName(output), LargeCopyName(output)});
        }
    }
    auto isAlbumFile = [&](const std::string& name) { return albumFiles.count(name) > 0; };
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

PictureWork AlbumBuild::WorkFor(const std::string& sourceName) const {
    PictureWork work{sourceName, ThumbnailJob(job, sourceName), DisplayCopyJob(job, sourceName),
                     std::nullopt};
    if (largeCopies) work.largeCopy = LargeCopyJob(job, sourceName, largeCopies->first, largeCopies->second);
    return work;
}

std::vector<std::string> AlbumBuild::WritePagesFor(const std::vector<std::string>& outputNames) const {
    return WritePages(
        {TemplateDirectory(), job.StorePath, job.TemplateType, job.PageTitle, job.PageInfo, fileCopyTo},
        outputNames);
}

bool AlbumBuild::WriteFactsFor(const std::vector<std::string>& sourceNames) const {
    return WriteAlbumFacts(job.SourcePath, job.StorePath, sourceNames, largeCopies.has_value());
}

bool AlbumBuild::RunJob(const ResizeJob& resize) {
    try {
        runResize(places.worker.string(), resize.program, resize);
        return true;
    } catch (const WorkerNotStarted& error) {
        if (shortfall.workerNotStarted.empty()) shortfall.workerNotStarted = error.what();
        return false;
    }
}

void AlbumBuild::ShowProgress(double value, double maximum) const {
    if (window.ShowProgress) window.ShowProgress(value, maximum);
}

void AlbumBuild::ProcessEvents() const {
    if (window.ProcessEvents) window.ProcessEvents();
}

std::string AlbumBuild::TemplateDirectory() const { return (places.templates / job.Template).string(); }
