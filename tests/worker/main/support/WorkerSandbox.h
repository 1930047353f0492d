#pragma once
// A temporary folder for one worker test, removed with everything in it at the end.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"

namespace worker_test {

class WorkerSandbox {
public:
    WorkerSandbox();
    ~WorkerSandbox();
    WorkerSandbox(const WorkerSandbox&) = delete;
    WorkerSandbox& operator=(const WorkerSandbox&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // Root() / relative, as text.
    std::string Path(const std::string& relative) const;
    // Every file and folder below the root, relative and sorted.
    std::vector<std::string> Listing() const;

private:
    std::filesystem::path root;
};

}  // namespace worker_test
