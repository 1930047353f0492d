#include "platform/ChildCall.h"

#include "platform/MemoryLimit.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace platform {

SharedMemory::SharedMemory(size_t size) : size(size) {
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) bytes = static_cast<uint8_t*>(mapped);
}

SharedMemory::~SharedMemory() {
    if (bytes) munmap(bytes, size);
}

std::optional<int> CallInChild(const std::function<int()>& work, const ChildLimits& limits) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds)};
        LimitPrivateMemory(limits.dataBytes);
        setrlimit(RLIMIT_CPU, &cpu);
        // A crash here is the parent's failed call, not a crash of the program: a handler it
        // inherited (a fuzzer's, which would record it as a finding) must not run.
        for (const int deadly : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(deadly, SIG_DFL);
        // The parent's exit handlers and buffered output are not the child's to run, nor are
        // its frames to unwind into: what the work throws ends the child as an abort would.
        int result = 0;
        try {
            result = work();
        } catch (...) {
            std::abort();
        }
        _exit(result & 0xFF);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace platform
