// The processor count that sizes pictavo-cli's worker pool, against what the kernel reports.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CpuCount.h"

namespace {

// The processors this process may run on, from /proc (ranges such as "0-3,8,10-11").
std::vector<int> AllowedProcessors() {
    std::ifstream status("/proc/self/status");
    std::vector<int> processors;
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("Cpus_allowed_list:")) continue;
        std::istringstream ranges(line.substr(line.find(':') + 1));
        for (std::string range; std::getline(ranges, range, ',');) {
            const int first = std::stoi(range);
            const std::size_t dash = range.find('-');
            const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
            for (int cpu = first; cpu <= last; ++cpu) processors.push_back(cpu);
        }
    }
    return processors;
}

TEST(CpuCount, IsTheProcessorsThisProcessMayRunOn) {
    const std::vector<int> allowed = AllowedProcessors();
    ASSERT_FALSE(allowed.empty());
    EXPECT_EQ(platform::CpuCount(), allowed.size());
}

TEST(CpuCount, FollowsAnAffinityNarrowedToTwoProcessors) {
    const std::vector<int> allowed = AllowedProcessors();
    if (allowed.size() < 2) GTEST_SKIP() << "this process may run on one processor only";
    const pid_t child = fork();
    if (child == 0) {
        // Sized for the processor numbers, which may lie beyond a fixed cpu_set_t.
        const std::size_t size = CPU_ALLOC_SIZE(allowed[1] + 1);
        cpu_set_t* two = CPU_ALLOC(allowed[1] + 1);
        CPU_ZERO_S(size, two);
        CPU_SET_S(allowed[0], size, two);
        CPU_SET_S(allowed[1], size, two);
        if (sched_setaffinity(0, size, two) != 0) _exit(100);
        _exit(static_cast<int>(platform::CpuCount()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
