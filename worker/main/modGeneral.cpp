#include "worker/main/modGeneral.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>

#include "platform/Files.h"
#include "platform/MemoryLimit.h"
#include "platform/ProgramPlaces.h"
#include "worker/imaging/Codec.h"
#include "worker/main/ErrorMessage.h"
#include "worker/main/JobArguments.h"
#include "worker/resize/modResize.h"

namespace modGeneral {
namespace {

// The pipeline tells nothing; a new version of the output file is its success.
bool WrittenSince(const std::optional<platform::FileVersion>& before, const std::string& path) {
    const std::optional<platform::FileVersion> after = platform::VersionOf(path);
    return after && after != before;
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
    // What a library takes outside the job's budget (a hostile file's claimed grid, say) is
    // bounded too: past the cap its allocation fails and the picture with it.
    platform::LimitPrivateMemory(imaging::kWorkerMemoryCap);
    const std::filesystem::path home = platform::ExecutableDirectory();
    std::error_code error;
    if (!home.empty()) std::filesystem::current_path(home, error);
    if (error)
        std::fprintf(stderr, "process: cannot change to its own directory: %s\n", error.message().c_str());

    worker::JobsOrMessage parsed = worker::JobsFromArguments(arguments);
    if (const worker::JobMessage* message = std::get_if<worker::JobMessage>(&parsed)) {
        worker::ShowMessage(worker::MessageText(*message));
        return MessageShown;
    }
    const std::vector<worker::Job>& jobs = std::get<std::vector<worker::Job>>(parsed);

    // The pipeline deletes each output before it writes: never let one be the input.
    for (const worker::Job& job : jobs) {
        if (platform::SameFile(job.inputPath, job.outputPath)) {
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

    std::vector<std::optional<platform::FileVersion>> before;
    for (const worker::Job& job : jobs) before.push_back(platform::VersionOf(job.outputPath));
    modResize::SaveResizedJpegs(outputs);
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!WrittenSince(before[i], jobs[i].outputPath)) return NothingWritten;
    return Written;
}

}  // namespace modGeneral
