#pragma once
#include <string>
#include <vector>

// One run of the worker: its argv (argv[0] is the program) and the files it touches.
struct WorkerJob {
    std::vector<std::string> argv;
    std::string input;
    std::string output;
};

// The two runs a picture needs, in the order the sequential build makes them.
struct PictureWork {
    std::string name;
    WorkerJob thumbnail;
    WorkerJob displayCopy;
};
