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

}  // namespace

JobOrMessage JobFromArguments(const std::vector<std::string>& arguments) {
    if (!HasWizardShape(arguments)) return ParseJobLine(JoinWithBlanks(arguments));

    Job job;
    job.inputPath = arguments[1];
    job.outputPath = arguments[3];
    job.conversionType = ConversionMarker(arguments[4]);
    int32_t* fields[] = {&job.quality, &job.width, &job.height};
    for (int i = 0; i < NumbersNeeded(job.conversionType); ++i) {
        std::optional<int32_t> number = ParseJobNumber(arguments[5 + i]);
        if (!number) return JobMessage::UndefinedError;
        *fields[i] = *number;
    }
    return job;
}

}  // namespace worker
