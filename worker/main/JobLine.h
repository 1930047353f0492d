#pragma once
// The worker's job line: "-i INPUT -o OUTPUT -a|-m|-n QUALITY [WIDTH HEIGHT]", read by the
// positions of its option markers rather than by tokens, since paths are written unquoted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace worker {

struct Job {
    std::string inputPath;
    std::string outputPath;
    char conversionType = 'n';  // 'a' exact size, 'm' fit into a box, 'n' keep the size
    int32_t quality = 0;
    int32_t width = 0;   // not read for type 'n'
    int32_t height = 0;  // not read for type 'n'
};

// The command-line problems, in the order they are checked.
enum class JobMessage { NoInput, NoOutput, NoConversionType, UndefinedError };

using JobOrMessage = std::variant<Job, JobMessage>;

// The text the user is shown for a message.
std::string_view MessageText(JobMessage message);

// Parses a job line. Positions are counted in bytes, 1-based, and held in 16 bits: a marker
// or a span beyond that range is an UndefinedError, like every malformed span or number.
JobOrMessage ParseJobLine(std::string_view line);

// Accepted number forms: an optional "+" or "-" and decimal digits, nothing else (no blanks,
// fractions or exponents), within the 32-bit signed range.
std::optional<int32_t> ParseJobNumber(std::string_view text);

// How many numbers a conversion type reads: the quality, and for 'a' and 'm' the size too.
int NumbersNeeded(char conversionType);

}  // namespace worker
