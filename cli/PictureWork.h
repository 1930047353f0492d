#pragma once
#include <string>

#include "wizard/generator/ResizeJob.h"

// The two worker runs a picture needs, in the order the sequential build makes them.
struct PictureWork {
    std::string name;
    ResizeJob thumbnail;
    ResizeJob displayCopy;
};
