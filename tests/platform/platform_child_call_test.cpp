// Work run in a forked child: its result comes back, and a crash, an abort or a limit reached
// ends only the child.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ChildCall.h"

namespace {

constexpr platform::ChildLimits kLimits{size_t{64} << 20, 5};

TEST(ChildCall, GivesTheResultAndWhatTheChildWroteToSharedMemory) {
    const platform::SharedMemory shared(4096);
    ASSERT_NE(shared.data(), nullptr);
    EXPECT_EQ(shared.data()[4095], 0);
    const std::optional<int> result = platform::CallInChild(
        [&] {
            std::memset(shared.data(), 7, 4096);
            return 42;
        },
        kLimits);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(shared.data()[0], 7);
    EXPECT_EQ(shared.data()[4095], 7);
}

TEST(ChildCall, AChildThatDoesNotReturnGivesNothing) {
    const std::function<int()> ends[] = {
        [] {
            std::abort();
            return 0;
        },
        [] {
            std::signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would make it an exit
            std::raise(SIGSEGV);
            return 0;
        },
#ifndef PICTAVO_SANITIZED  // a sanitized child has no data limit
        // Past its memory: the allocation fails, and the failure is not caught.
        [] {
            std::vector<char> big(size_t{256} << 20, 1);
            return int(big[12345]);
        },
#endif
    };
    for (const auto& end : ends) EXPECT_EQ(platform::CallInChild(end, kLimits), std::nullopt);
}

}  // namespace
