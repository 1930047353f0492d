#include <gtest/gtest.h>

#include "cli/ProgressDisplay.h"

namespace {

TEST(ProgressText, DoneOfAllWithRateAndTimeLeft) {
    struct Case {
        std::size_t done, total;
        double elapsed;
        int bar;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, 40, 0.0, 0, "0/40 pictures"},
        {0, 40, 3.0, 10, "[..........] 0/40 pictures"},
        {10, 40, 4.0, 0, "10/40 pictures  2.5/s  0:12 left"},
        {20, 40, 4.0, 10, "[#####.....] 20/40 pictures  5.0/s  0:04 left"},
        {1, 7201, 1.0, 0, "1/7201 pictures  1.0/s  2:00:00 left"},
        {40, 40, 8.0, 4, "[####] 40/40 pictures  5.0/s  0:00 left"},
        {0, 0, 0.5, 4, "[####] 0/0 pictures"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressText(c.done, c.total, c.elapsed, c.bar), c.text);
}

}  // namespace
