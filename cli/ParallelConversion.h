#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "wizard/generator/PictureWork.h"

namespace platform {
class InterruptWatch;
}

struct ConversionOutcome {
    // Per picture: its display copy was made, so it goes on the pages (the pictures the
    // sequential build would have listed).
    std::vector<bool> listed;
    // Per picture: its thumbnail's or its display copy's job could not be started, so a file
    // at that job's output is not this run's.
    std::vector<bool> thumbnailNotStarted;
    std::vector<bool> displayCopyNotStarted;
    // The first worker that could not be started, as its path and the system's reason; empty
    // when every one started.
    std::string workerNotStarted;
    bool cancelled = false;
};

// Converts the pictures with up to maxWorkers workers at once, each job run by its program in
// workerDirectory. The result is the sequential build's: each chain of pictures that share
// files runs one job at a time in listing order, and a picture's thumbnail comes before its
// display copy. A Ctrl-C stops new jobs (a picture whose thumbnail was running is not
// listed); a second one stops the running workers and removes what they were writing.
// onPictureDone gets the number of pictures done so far. With oneLoad each picture is one
// worker run that writes both files from one load of its source.
ConversionOutcome ConvertPictures(const std::vector<PictureWork>& pictures,
                                  const std::string& workerDirectory, std::size_t maxWorkers, bool oneLoad,
                                  const platform::InterruptWatch& watch,
                                  const std::function<void(std::size_t done)>& onPictureDone);
