// FitIntoBox: the factor rounded to four decimals, the size times it exact, ties to even.
#include <gtest/gtest.h>

#include <stdexcept>

#include "worker/resize/modResize.h"

using modResize::Size;

struct FitCase {
    Size picture, box, expected;
};

class FitIntoBoxSizes : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitIntoBoxSizes, GivesTheSizeOfTheRules) {
    const FitCase c = GetParam();
    EXPECT_EQ(modResize::FitSize(c.picture, c.box), c.expected);
    modResize::SourceWidth = c.picture.width;
    modResize::SourceHeight = c.picture.height;
    modResize::FitIntoBox(c.box.width, c.box.height);
    EXPECT_EQ((Size{modResize::TargetWidth, modResize::TargetHeight}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitIntoBoxSizes,
    ::testing::Values(FitCase{{1000, 750}, {500, 330}, {440, 330}},  // width fit too high: the height decides
                      FitCase{{1500, 2000}, {500, 330}, {248, 330}},  // 247.5 to even
                      FitCase{{1000, 333}, {500, 400}, {500, 166}},   // 166.5 to even
                      FitCase{{790, 600}, {500, 330}, {434, 330}},    // exactly 434.5 to even
                      FitCase{{377, 1024}, {500, 330}, {122, 330}},   // 0.3223 x 377 = 121.5071
                      FitCase{{300, 200}, {500, 330}, {300, 200}},    // smaller: kept, never enlarged
                      FitCase{{500, 330}, {500, 330}, {500, 330}},    // exactly the box: factor 1
                      FitCase{{500, 200}, {500, 330}, {500, 200}},    // as wide as the box
                      FitCase{{200, 330}, {500, 330}, {200, 330}},    // as high as the box
                      FitCase{{1000, 2000}, {400, 500}, {250, 500}},  // MW <= MH, height fit fits
                      FitCase{{2000, 1000}, {400, 500}, {400, 200}},  // MW <= MH, height fit too wide
                      FitCase{{3, 1}, {1, 1}, {1, 0}},                // 0.3333 x 1 rounds to 0
                      FitCase{{100, 100}, {-5, -5}, {-5, -5}}),       // negative boxes are arithmetic too
    [](const auto& info) {
        const FitCase& c = info.param;
        return std::to_string(c.picture.width) + "x" + std::to_string(c.picture.height) + "_in_" +
            (c.box.width < 0 ? "minus" + std::to_string(-c.box.width) : std::to_string(c.box.width)) + "x" +
            (c.box.height < 0 ? "minus" + std::to_string(-c.box.height) : std::to_string(c.box.height));
    });

TEST(FitIntoBoxFailures, DivisionByZeroAndOverflowGoToTheCaller) {
    EXPECT_THROW(modResize::FitSize({0, 0}, {0, 0}), std::domain_error);  // fit to the height of nothing
    EXPECT_THROW(modResize::FitSize({0, 0}, {5, 0}), std::domain_error);
    EXPECT_THROW(modResize::FitSize({0, 10}, {0, 20}), std::domain_error);  // fit to the width of nothing
    EXPECT_THROW(modResize::FitSize({1000, 1}, {INT32_MAX, INT32_MIN}), std::overflow_error);
    EXPECT_THROW(modResize::FitSize({1, 1000}, {INT32_MIN, INT32_MAX}), std::overflow_error);

    modResize::TargetWidth = 7;
    modResize::TargetHeight = 8;
    modResize::SourceWidth = modResize::SourceHeight = 0;  // as after a failed load
    EXPECT_THROW(modResize::FitIntoBox(0, 0), std::domain_error);
    EXPECT_EQ((Size{modResize::TargetWidth, modResize::TargetHeight}), (Size{7, 8}));
    modResize::FitIntoBox(500, 330);  // nothing loaded fits any positive box as it is
    EXPECT_EQ((Size{modResize::TargetWidth, modResize::TargetHeight}), (Size{0, 0}));
}

TEST(GuidFromString, ReadsTheBracedForm) {
    const imaging::Guid quality = modResize::GuidFromString("{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}");
    EXPECT_EQ(quality, imaging::EncoderQuality);
    EXPECT_EQ(modResize::GuidFromString("{1d5be4b5-fa4a-452d-9cdd-5db35105e7eb}"), imaging::EncoderQuality);
    for (const char* bad :
         {"", "1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB", "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EG}",
          "{1D5BE4B5FA4A-452D-9CDD-5DB35105E7EB0}", "{+D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}",
          "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7-B}"})
        EXPECT_EQ(modResize::GuidFromString(bad), imaging::Guid{}) << bad;
}
