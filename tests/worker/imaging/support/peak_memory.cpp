#include "tests/worker/imaging/support/peak_memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace imaging_test {
namespace {

long PeakOf(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

}  // namespace

long ChildPeakKilobytes(const std::function<void()>& work) {
    // Less what a child doing nothing reaches, which differs between builds (a sanitizer's
    // shadow pages count there).
    return PeakOf(work) - PeakOf([] {});
}

}  // namespace imaging_test
