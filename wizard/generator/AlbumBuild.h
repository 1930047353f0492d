#pragma once
#include <functional>
#include <string>
#include <vector>

#include "wizard/shell/JobSettings.h"

// What the build needs from the window that drives it.
struct AlbumWindow {
    // The question about image files already in the target; true for Yes.
    std::function<bool(const std::string& text, const std::string& title)> AskYesNo;
    // Processes pending window events (where Cancel takes effect).
    std::function<void()> ProcessEvents;
    // Shows the progress: value of maximum.
    std::function<void(double value, double maximum)> ShowProgress;
    // The run flag, owned by the window: the build sets it to 1 when it starts, Cancel to 0.
    int* RunFlag = nullptr;
};

// The album build: listing, worker runs, page output. It knows no widgets; the generation
// page and pictavo-cli drive it.
class AlbumBuild {
public:
    AlbumBuild(JobSettings& job, std::string programDirectory, AlbumWindow window);

    // The generation page's load: the simple mode's fixed values, the support-file listing.
    void Prepare();
    // The build: question and deletion, listing, picture loop, pages. True when it ran to
    // the end, false after a Cancel.
    bool Run();

    const std::vector<std::string>& Generated() const { return lstGenerated; }

private:
    JobSettings& job;
    std::string programDirectory;
    AlbumWindow window;
    std::vector<std::string> fileCopyTo;
    std::vector<std::string> lstGenerated;
};
