// Embedded profiles converted to sRGB: RGB and grey profiles change the colours, sRGB and
// unusable profiles leave them, alpha is never touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/worker/imaging/support/fixture_icc.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Colour.h"

namespace {

// Black, mid grey, white and red, with four different alphas when there is alpha.
imaging::Raster Sample(int channels) {
    imaging::Raster r{4, 1, channels, {}};
    const uint8_t colours[4][4] = {{0, 0, 0, 10}, {128, 128, 128, 128}, {255, 255, 255, 255}, {255, 0, 0, 0}};
    for (const auto& c : colours) r.pixels.insert(r.pixels.end(), c, c + channels);
    return r;
}

std::vector<uint8_t> SampleBytes(int channels) {
    const imaging::Raster r = Sample(channels);
    return {r.pixels.begin(), r.pixels.end()};
}

void ExpectNear(const imaging::Raster& got, const std::vector<uint8_t>& want, int tolerance) {
    ASSERT_EQ(got.pixels.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_LE(std::abs(got.pixels[i] - want[i]), tolerance)
            << "byte " << i << " is " << int(got.pixels[i]);
}

struct Case {
    std::string name;
    std::vector<uint8_t> profile;
    int channels;
    std::vector<uint8_t> expected;
    int tolerance;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
    // A linear mid grey is about 188 in sRGB; black, white and the sRGB primaries stay.
    const std::vector<uint8_t> lighterRgb = {0, 0, 0, 188, 188, 188, 255, 255, 255, 255, 0, 0};
    const std::vector<uint8_t> lighterRgba = {0,   0,   0,   10,  188, 188, 188, 128,
                                              255, 255, 255, 255, 255, 0,   0,   0};
    // A grey profile reads the first channel as the grey.
    const std::vector<uint8_t> greyRgba = {0,   0,   0,   10,  188, 188, 188, 128,
                                           255, 255, 255, 255, 255, 255, 255, 0};
    const auto srgb = fixture::SrgbProfile();
    const auto half = std::vector<uint8_t>(srgb.begin(), srgb.begin() + srgb.size() / 2);
    std::vector<uint8_t> garbage(600);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37);
    return {
        {"SrgbLeavesRgb", srgb, 3, SampleBytes(3), 1},
        {"SrgbLeavesRgba", srgb, 4, SampleBytes(4), 1},
        {"LinearRgbOnRgb", fixture::LinearRgbProfile(), 3, lighterRgb, 2},
        {"LinearRgbOnRgbaKeepsAlpha", fixture::LinearRgbProfile(), 4, lighterRgba, 2},
        {"LinearGreyOnRgbaKeepsAlpha", fixture::LinearGreyProfile(), 4, greyRgba, 2},
        {"LabProfileIsNotUsed", fixture::LabProfile(), 3, SampleBytes(3), 0},
        {"HalfAProfileIsNotUsed", half, 4, SampleBytes(4), 0},
        {"GarbageIsNotUsed", garbage, 3, SampleBytes(3), 0},
        {"NoBytesAreNotUsed", {}, 3, SampleBytes(3), 0},
    };
}

class ColourProfile : public testing::TestWithParam<Case> {};

TEST_P(ColourProfile, ConvertsToSrgb) {
    const Case& c = GetParam();
    imaging::Raster raster = Sample(c.channels);
    imaging::ConvertToSrgb(c.profile.data(), c.profile.size(), raster);
    EXPECT_EQ(raster.width, 4);
    EXPECT_EQ(raster.channels, c.channels);
    ExpectNear(raster, c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ColourProfile, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ColourProfile, OnlyAProfileThatChangesColoursIsConverted) {
    // sRGB's own profile needs no conversion, though its bytes are not the library's; one with
    // sRGB's primaries but other curves, or sRGB's curves but wider primaries, does.
    struct Row {
        const char* name;
        std::vector<uint8_t> profile;
        bool converts;
    };
    const Row rows[] = {{"sRGB", fixture::SrgbProfile(), false},
                        {"linear curves", fixture::LinearRgbProfile(), true},
                        {"wide primaries", fixture::WideRgbProfile(), true},
                        {"linear grey", fixture::LinearGreyProfile(), true}};
    for (const Row& row : rows)
        for (int channels : {3, 4})
            EXPECT_EQ(imaging::SrgbConversion(row.profile.data(), row.profile.size(), channels).Converts(),
                      row.converts)
                << row.name << " on " << channels << " channels";
}

TEST(ColourProfile, RasterWhoseBufferDoesNotMatchItsSizeIsLeftAlone) {
    const auto profile = fixture::LinearRgbProfile();
    imaging::Raster raster = Sample(3);
    raster.height = 2;
    const auto before = raster.pixels;
    imaging::ConvertToSrgb(profile.data(), profile.size(), raster);
    EXPECT_EQ(raster.pixels, before);
}

}  // namespace
