#include "worker/main/JobArguments.h"

namespace worker {
namespace {

// The conversion type of a "-a", "-m" or "-n" element, 0 for anything else.
char ConversionMarker(const std::string& element) {
    if (element == "-a" || element == "-m" || element == "-n") return element[1];
    return 0;
}

bool HasWizardShape(const std::vector<std::string>& arguments) {
    if (arguments.size() < 6 || arguments[0] != "-i" || arguments[2] != "-o") return false;
    char type = ConversionMarker(arguments[4]);
    if (type == 0) return false;
    size_t numbers = arguments.size() - 5;
    return type == 'n' ? numbers >= 1 : numbers == 3;
}

std::string JoinWithBlanks(const std::vector<std::string>& arguments) {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        line += arguments[i];
    }
    return line;
}

// Reads "-o OUTPUT -x NUMBERS..." at `at` into `job` (its input already set) and moves `at`
// past it; false when the elements there are not that.
bool ReadOutput(const std::vector<std::string>& arguments, size_t& at, Job& job) {
    if (arguments.size() < at + 4 || arguments[at] != "-o") return false;
    job.outputPath = arguments[at + 1];
    job.conversionType = ConversionMarker(arguments[at + 2]);
    if (job.conversionType == 0) return false;
    const size_t needed = size_t(NumbersNeeded(job.conversionType));
    if (arguments.size() < at + 3 + needed) return false;
    int32_t* fields[] = {&job.quality, &job.width, &job.height};
    for (size_t i = 0; i < needed; ++i) {
        std::optional<int32_t> number = ParseJobNumber(arguments[at + 3 + i]);
        if (!number) return false;
        *fields[i] = *number;
    }
    at += 3 + needed;
    return true;
}

}  // namespace

JobOrMessage JobFromArguments(const std::vector<std::string>& arguments) {
    if (!HasWizardShape(arguments)) return ParseJobLine(JoinWithBlanks(arguments));

    Job job;
    job.inputPath = arguments[1];
    size_t at = 2;
    if (!ReadOutput(arguments, at, job)) return JobMessage::UndefinedError;
    return job;
}

JobsOrMessage JobsFromArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0] != kOneLoadOption) {
        JobOrMessage one = JobFromArguments(arguments);
        if (const JobMessage* message = std::get_if<JobMessage>(&one)) return *message;
        return std::vector<Job>{std::get<Job>(one)};
    }
    if (arguments.size() < 3 || arguments[1] != "-i") return JobMessage::UndefinedError;
    std::vector<Job> jobs;
    for (size_t at = 3; at < arguments.size();) {
        Job job;
        job.inputPath = arguments[2];
        if (!ReadOutput(arguments, at, job)) return JobMessage::UndefinedError;
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return JobMessage::UndefinedError;
    return jobs;
}

}  // namespace worker
