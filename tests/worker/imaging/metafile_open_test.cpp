// Metafiles opened from their header and records: the nominal size at 96 dpi, and what is refused.
#include <gtest/gtest.h>

#include <functional>

#include "tests/worker/imaging/support/fixture_metafile.h"
#include "tests/worker/imaging/support/fixture_picture.h"
#include "worker/imaging/Codec.h"

namespace {

struct Opened {
    imaging::Status status = imaging::GenericError;
    int width = 0, height = 0;
};

Opened Open(std::vector<uint8_t> bytes) {
    std::unique_ptr<imaging::Decoder> decoder;
    Opened opened;
    opened.status = imaging::OpenPicture(fixture::Bytes(std::move(bytes)), decoder);
    if (decoder) opened.width = decoder->Width(), opened.height = decoder->Height();
    return opened;
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}

struct SizeCase {
    std::string name;
    std::function<std::vector<uint8_t>()> make;
    int width, height;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class MetafileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(MetafileSize, IsTheFrameAt96Dpi) {
    const Opened opened = Open(GetParam().make());
    ASSERT_EQ(opened.status, imaging::Ok);
    EXPECT_EQ(opened.width, GetParam().width);
    EXPECT_EQ(opened.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MetafileSize,
    testing::Values(
        SizeCase{"Emf", [] { return fixture::Emf(35, 39).Rectangle(0, 0, 5, 5).Finish(); }, 35, 39},
        // 1000 x 750 hundredths of a millimetre: 37.795 x 28.346 pixels.
        SizeCase{"EmfFrameRounded",
                 [] {
                     auto bytes = fixture::Emf(10, 10).Finish();
                     Put32(bytes, 32, 1000), Put32(bytes, 36, 750);
                     return bytes;
                 },
                 38, 28},
        SizeCase{"EmfEmptyFrameGivesBounds",
                 [] {
                     auto bytes = fixture::Emf(41, 35).Finish();
                     Put32(bytes, 32, 0), Put32(bytes, 36, 0);
                     return bytes;
                 },
                 41, 35},
        SizeCase{"WmfPlaceableInches", [] { return fixture::Wmf(35, 39, 1440).Finish(); }, 35, 39},
        SizeCase{"WmfPlaceablePixels", [] { return fixture::Wmf(200, 150).Finish(); }, 200, 150},
        SizeCase{"WmfWindowExtent", [] { return fixture::Wmf(41, 35, 0).Finish(); }, 41, 35}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase {
    std::string name;
    std::function<std::vector<uint8_t>()> make;
    imaging::Status status;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class MetafileRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(MetafileRefused, AtOpen) { EXPECT_EQ(Open(GetParam().make()).status, GetParam().status); }

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, MetafileRefused,
    testing::Values(RefusedCase{"EmfHeaderOnly", [] { return Cut(fixture::Emf(10, 10).Finish(), 108); },
                                imaging::GenericError},
                    RefusedCase{"EmfHeaderCut", [] { return Cut(fixture::Emf(10, 10).Finish(), 60); },
                                imaging::GenericError},
                    RefusedCase{"EmfFirstRecordCut",
                                [] {
                                    auto bytes = fixture::Emf(10, 10).Rectangle(0, 0, 5, 5).Finish();
                                    return Cut(bytes, 108 + 12);
                                },
                                imaging::GenericError},
                    RefusedCase{"EmfNoSize",
                                [] {
                                    auto bytes = fixture::Emf(10, 10).Finish();
                                    for (size_t at = 8; at < 40; at += 4) Put32(bytes, at, 0);
                                    Put32(bytes, 16, uint32_t(-1)),
                                        Put32(bytes, 20, uint32_t(-1));  // bounds inclusive
                                    return bytes;
                                },
                                imaging::GenericError},
                    RefusedCase{"EmfHugeFrame",
                                [] {
                                    auto bytes = fixture::Emf(10, 10).Finish();
                                    Put32(bytes, 32, 0x7FFFFFFF);
                                    return bytes;
                                },
                                imaging::GenericError},
                    // The longest record the header claims sizes a reader's buffer.
                    RefusedCase{"WmfLongestPastFile",
                                [] {
                                    auto bytes = fixture::Wmf(10, 10).Finish();
                                    Put32(bytes, 22 + 12, 0x7FFFFFFF);
                                    return bytes;
                                },
                                imaging::GenericError},
                    RefusedCase{"WmfNoExtentNoPlaceable",
                                [] {
                                    auto bytes = fixture::Wmf(10, 10, 0).Finish();
                                    bytes.erase(bytes.begin() + 18,
                                                bytes.begin() + 18 + 14);  // both window records
                                    return bytes;
                                },
                                imaging::GenericError},
                    RefusedCase{"WmfPlaceableNoUnits",
                                [] {
                                    auto bytes = fixture::Wmf(10, 10).Finish();
                                    bytes[14] = bytes[15] = 0;
                                    return bytes;
                                },
                                imaging::GenericError},
                    RefusedCase{"NotAMetafile", [] { return std::vector<uint8_t>{1, 0, 0, 0, 88, 0, 0, 0}; },
                                imaging::UnknownImageFormat}),
    [](const auto& info) { return info.param.name; });

}  // namespace
