#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wizard/generator/ResizeJob.h"

// The two worker runs a picture needs, in the order the sequential build makes them.
struct PictureWork {
    std::string name;
    ResizeJob thumbnail;
    ResizeJob displayCopy;
    std::optional<ResizeJob> largeCopy;  // for sharp screens, when the build makes them
};

// How a build's pictures are converted (the wizard's one job after another, pictavo-cli's
// pool): it runs the pictures' jobs and says, per picture, whether the picture goes on the
// pages.
using PictureConversion = std::function<std::vector<bool>(const std::vector<PictureWork>& pictures)>;
