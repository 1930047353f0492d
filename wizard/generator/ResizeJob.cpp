#include "wizard/generator/ResizeJob.h"

#include "wizard/generator/OutputName.h"

namespace {

// A side the user did not limit.
constexpr int32_t kUnlimited = 100000;

ResizeJob Job(const JobSettings& job, const std::string& sourceName, const std::string& outputName, char type,
              std::vector<int32_t> numbers) {
    ResizeJob result;
    result.input = job.SourcePath + sourceName;
    result.output = job.StorePath + outputName;
    result.type = type;
    result.numbers = std::move(numbers);
    return result;
}

}  // namespace

std::vector<std::string> ResizeJob::Argv(const std::string& programPath) const {
    std::vector<std::string> argv = {programPath, "-i", input, "-o", output, std::string("-") + type};
    for (int32_t number : numbers) argv.push_back(std::to_string(number));
    return argv;
}

std::vector<std::string> OneLoadArgv(const std::string& programPath, const std::vector<ResizeJob>& jobs) {
    std::vector<std::string> argv = {programPath, "--one-load", "-i", jobs.empty() ? "" : jobs.front().input};
    for (const ResizeJob& job : jobs) {
        const std::vector<std::string> own = job.Argv(programPath);
        argv.insert(argv.end(), own.begin() + 3, own.end());  // from "-o" on
    }
    return argv;
}

std::string ResizeJob::Line() const {
    const std::vector<std::string> parts = Argv("");
    std::string line;
    for (std::size_t i = 1; i < parts.size(); ++i) line += (i > 1 ? " " : "") + parts[i];
    return line;
}

ResizeJob ThumbnailJob(const JobSettings& job, const std::string& sourceName) {
    return Job(job, sourceName, ThumbnailName(OutputName(sourceName)), 'a', {100, job.Width, job.Height});
}

ResizeJob DisplayCopyJob(const JobSettings& job, const std::string& sourceName) {
    const std::string output = DisplayCopyName(OutputName(sourceName));
    auto make = [&](char type, std::vector<int32_t> numbers) {
        return Job(job, sourceName, output, type, std::move(numbers));
    };
    if (job.Advanced == 0) return make('m', {job.Quality, job.PWidth, job.PHeight});
    if (job.intStretch == 1) return make('a', {job.Quality, job.PWidth, job.PHeight});
    if (job.intMaxHeight == 1 && job.intMaxWidth == 1)
        return make('m', {job.Quality, job.PWidth, job.PHeight});
    if (job.intMaxHeight == 1 && job.intMaxWidth == 0)
        return make('m', {job.Quality, kUnlimited, job.PHeight});
    if (job.intMaxHeight == 0 && job.intMaxWidth == 1)
        return make('m', {job.Quality, job.PWidth, kUnlimited});
    return make('n', {job.Quality});
}

ResizeJob LargeCopyJob(const JobSettings& job, const std::string& sourceName, int32_t width, int32_t height) {
    return Job(job, sourceName, LargeCopyName(OutputName(sourceName)), 'm', {job.Quality, width, height});
}
