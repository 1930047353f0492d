#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wizard/shell/JobSettings.h"

// One run of the worker, as its parts.
struct ResizeJob {
    std::string program = "process";  // file name, found in the wizard's own directory
    std::string input;
    std::string output;
    char type = 'n';               // 'a' exact size, 'm' fit into a box, 'n' keep the size
    std::vector<int32_t> numbers;  // the quality, and for 'a' and 'm' the width and height

    // The job line: "-i IN -o OUT -a Q W H", separated by single blanks, paths as they are.
    std::string Line() const;
    // The worker's argv, one element per part: joined with single blanks after the program
    // path it is exactly the job line.
    std::vector<std::string> Argv(const std::string& programPath) const;
};

// The worker's argv for several jobs of one input written from one load of it (its
// "--one-load" form), in their order.
std::vector<std::string> OneLoadArgv(const std::string& programPath, const std::vector<ResizeJob>& jobs);

// The thumbnail of a picture: exact size Width by Height at quality 100. The directories end
// in a separator; the source name is the picture's file name as listed.
ResizeJob ThumbnailJob(const JobSettings& job, const std::string& sourceName);

// The display copy of a picture, its conversion chosen by the mode and the advanced options.
ResizeJob DisplayCopyJob(const JobSettings& job, const std::string& sourceName);

// The large copy of a picture, for sharp screens: fitted into width by height, never enlarged,
// at the display copy's quality.
ResizeJob LargeCopyJob(const JobSettings& job, const std::string& sourceName, int32_t width, int32_t height);
