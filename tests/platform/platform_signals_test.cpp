#include <gtest/gtest.h>

#include <csignal>

#include "platform/Signals.h"

namespace {

TEST(InterruptWatch, ACtrlCPendingAtTheEndIsCountedAndDoesNotEndTheProgram) {
    {
        platform::InterruptWatch watch;
        raise(SIGINT);
        EXPECT_EQ(watch.Count(), 1);
        raise(SIGINT);
    }
    // Still here: the second one was taken by the watch, not by the default action.
    platform::InterruptWatch next;
    EXPECT_EQ(next.Count(), 0);
}

}  // namespace
