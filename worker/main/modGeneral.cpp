#include "worker/main/modGeneral.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>

#include "platform/ProgramPlaces.h"
#include "worker/main/ErrorMessage.h"
#include "worker/main/JobArguments.h"
#include "worker/main/SameFile.h"
#include "worker/resize/modResize.h"

namespace modGeneral {
namespace {

// What identifies one version of a file: a rewrite changes at least one of these.
struct FileVersion {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
};

std::optional<FileVersion> VersionOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool SameVersion(const FileVersion& a, const FileVersion& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
        a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// The pipeline tells nothing; a new version of the output file is its success.
bool WrittenSince(const std::optional<FileVersion>& before, const std::string& path) {
    std::optional<FileVersion> after = VersionOf(path);
    return after && !(before && SameVersion(*before, *after));
}

// Sets the target size of the job's conversion; false when the fit fails, which the user sees
// as the catch-all message.
bool SetTargetSize(const worker::Job& job) {
    switch (job.conversionType) {
    case 'n':
        modResize::KeepOriginalSize();
        break;
    case 'm':
        try {
            modResize::FitIntoBox(job.width, job.height);
        } catch (const std::exception&) {
            return false;
        }
        break;
    case 'a':
        modResize::SetExactSize(job.width, job.height);
        break;
    }
    return true;
}

}  // namespace

int Main(const std::vector<std::string>& arguments) {
    std::filesystem::path home = platform::ExecutableDirectory();
    if (!home.empty() && chdir(home.c_str()) != 0) std::perror("process: cannot change to its own directory");

    worker::JobsOrMessage parsed = worker::JobsFromArguments(arguments);
    if (const worker::JobMessage* message = std::get_if<worker::JobMessage>(&parsed)) {
        worker::ShowMessage(worker::MessageText(*message));
        return MessageShown;
    }
    const std::vector<worker::Job>& jobs = std::get<std::vector<worker::Job>>(parsed);

    // The pipeline deletes each output before it writes: never let one be the input.
    for (const worker::Job& job : jobs) {
        if (worker::NamesSameFile(job.inputPath, job.outputPath)) {
            std::fprintf(stderr, "Error: The output file is the input file; nothing was written.\n");
            return NothingWritten;
        }
    }

    // Every job shares the one input.
    modResize::LoadSourcePicture(jobs.front().inputPath);
    std::vector<modResize::Output> outputs;
    for (const worker::Job& job : jobs) {
        if (!SetTargetSize(job)) {
            worker::ShowMessage(worker::MessageText(worker::JobMessage::UndefinedError));
            return MessageShown;
        }
        outputs.push_back({job.outputPath, job.quality, modResize::TargetWidth, modResize::TargetHeight});
    }

    std::vector<std::optional<FileVersion>> before;
    for (const worker::Job& job : jobs) before.push_back(VersionOf(job.outputPath));
    modResize::SaveResizedJpegs(outputs);
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!WrittenSince(before[i], jobs[i].outputPath)) return NothingWritten;
    return Written;
}

}  // namespace modGeneral
