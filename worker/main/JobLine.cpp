#include "worker/main/JobLine.h"

#include <charconv>
#include <limits>
#include <vector>

namespace worker {
namespace {

// Raised for every failure that the user sees as "Undefined error.".
struct UndefinedFailure {};

using Position = int16_t;

Position Checked(long value) {
    if (value < std::numeric_limits<Position>::min() || value > std::numeric_limits<Position>::max())
        throw UndefinedFailure{};
    return static_cast<Position>(value);
}

// 1-based position of the first occurrence, 0 when there is none.
Position Find(std::string_view line, std::string_view marker) {
    size_t at = line.find(marker);
    return at == std::string_view::npos ? 0 : Checked(static_cast<long>(at) + 1);
}

// Up to `length` bytes from the 1-based `start`; empty past the end, a failure when negative.
std::string_view Mid(std::string_view line, Position start, Position length) {
    if (length < 0) throw UndefinedFailure{};
    if (static_cast<size_t>(start) > line.size()) return {};
    return line.substr(start - 1, static_cast<size_t>(length));
}

// The text from the third byte after `from` to two bytes before `to`: the marker and its
// separator are skipped, and so is the separator in front of the next marker.
std::string_view SpanBetween(std::string_view line, Position from, Position to) {
    Position start = Checked(long{from} + 3);
    Position end = Checked(long{to} - 2);
    return Mid(line, start, Checked(long{end} - start + 1));
}

std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> elements;
    if (text.empty()) return elements;
    size_t begin = 0;
    for (size_t blank; (blank = text.find(' ', begin)) != std::string_view::npos; begin = blank + 1)
        elements.push_back(text.substr(begin, blank - begin));
    elements.push_back(text.substr(begin));
    return elements;
}

int32_t NumberOrFailure(std::string_view text) {
    std::optional<int32_t> number = ParseJobNumber(text);
    if (!number) throw UndefinedFailure{};
    return *number;
}

}  // namespace

std::string_view MessageText(JobMessage message) {
    switch (message) {
    case JobMessage::NoInput:
        return "No input file defined.";
    case JobMessage::NoOutput:
        return "No JPG output file defined.";
    case JobMessage::NoConversionType:
        return "No conversion type defined.";
    case JobMessage::UndefinedError:
        break;
    }
    return "Undefined error.";
}

std::optional<int32_t> ParseJobNumber(std::string_view text) {
    // from_chars takes a "-" but no "+", and stops quietly at the first byte it cannot use.
    bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

int NumbersNeeded(char conversionType) { return conversionType == 'n' ? 1 : 3; }

JobOrMessage ParseJobLine(std::string_view line) {
    try {
        Position inputAt = Find(line, "-i");
        if (inputAt == 0) return JobMessage::NoInput;
        Position outputAt = Find(line, "-o");
        if (outputAt == 0) return JobMessage::NoOutput;

        Job job;
        Position typeAt = 0;
        for (char type : {'a', 'm', 'n'}) {
            const char marker[] = {'-', type};
            typeAt = Find(line, std::string_view(marker, 2));
            if (typeAt != 0) {
                job.conversionType = type;
                break;
            }
        }
        if (typeAt == 0) return JobMessage::NoConversionType;

        job.inputPath = SpanBetween(line, inputAt, outputAt);
        job.outputPath = SpanBetween(line, outputAt, typeAt);

        std::vector<std::string_view> numbers = SplitAtBlanks(Mid(line, Checked(long{typeAt} + 3), 100));
        if (static_cast<int>(numbers.size()) < NumbersNeeded(job.conversionType)) throw UndefinedFailure{};
        job.quality = NumberOrFailure(numbers[0]);
        if (job.conversionType != 'n') {
            job.width = NumberOrFailure(numbers[1]);
            job.height = NumberOrFailure(numbers[2]);
        }
        return job;
    } catch (const UndefinedFailure&) {
        return JobMessage::UndefinedError;
    }
}

}  // namespace worker
