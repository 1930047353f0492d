// A BMP file larger than its headers is read as it decodes, not held whole: the pixels are those
// of the same bytes decoded from memory, cut-off files included, and a file cut short after it
// was opened fails instead of decoding what is no longer there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/worker/imaging/support/fixture_bmp.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/PictureFile.h"

namespace {

using fixture::BmpLayout;

struct FileCase {
    std::string name;
    BmpLayout layout;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Pictures larger than the bytes held of a file, with rows spread over several chunks read.
const FileCase kFileCases[] = {
    {"Bgr", {40, 24}},     {"BgraTopDown", {124, 32, 0, true}},
    {"Indexed8", {40, 8}}, {"Bitfields565", {40, 16, 3, false, {0xF800, 0x07E0, 0x001F, 0}}},
    {"Rle8", {40, 8, 1}},
};

std::vector<uint8_t> LargeBmp(const BmpLayout& layout) {
    return fixture::MakeBmp(layout, fixture::WithAlpha(fixture::ColourPicture(8, 701, 503), {255, 128, 0}));
}

struct Opened {
    std::shared_ptr<const imaging::FileBytes> bytes;
    std::unique_ptr<imaging::Decoder> decoder;
};

Opened OpenFile(const std::string& path) {
    Opened opened;
    EXPECT_EQ(imaging::ReadPictureFile(path, opened.bytes), imaging::Ok);
    if (opened.bytes) EXPECT_EQ(imaging::OpenPicture(opened.bytes, opened.decoder), imaging::Ok);
    return opened;
}

class BmpFile : public testing::TestWithParam<FileCase> {};

TEST_P(BmpFile, DecodesAsFromMemoryWholeOrCutOff) {
    const jpeg_fixture::TempFolder folder;
    const std::vector<uint8_t> whole = LargeBmp(GetParam().layout);
    ASSERT_GT(whole.size(), size_t{300} << 10);
    for (const size_t kept : {whole.size(), whole.size() / 2 + 7}) {
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + kept);
        const std::string path = folder / "picture.bmp";
        jpeg_fixture::WriteFile(path, bytes);
        const Opened opened = OpenFile(path);
        ASSERT_TRUE(opened.decoder);
        EXPECT_LT(opened.bytes->size, kept);
        imaging::Raster raster;
        ASSERT_EQ(opened.decoder->Decode(0, 0, raster), imaging::Ok) << kept << " bytes";
        const auto fromMemory = fixture::Decode(imaging::OpenBmp, bytes);
        ASSERT_EQ(fromMemory.decode, imaging::Ok);
        EXPECT_EQ(raster.channels, fromMemory.raster.channels);
        EXPECT_TRUE(raster.pixels == fromMemory.raster.pixels) << kept << " bytes";
    }
}

TEST_P(BmpFile, CutShortAfterItWasOpenedFails) {
    const jpeg_fixture::TempFolder folder;
    const std::vector<uint8_t> whole = LargeBmp(GetParam().layout);
    const std::string path = folder / "picture.bmp";
    jpeg_fixture::WriteFile(path, whole);
    const Opened opened = OpenFile(path);
    ASSERT_TRUE(opened.decoder);
    std::filesystem::resize_file(path, whole.size() / 2);
    imaging::Raster raster;
    EXPECT_EQ(opened.decoder->Decode(0, 0, raster), imaging::Win32Error);
    EXPECT_TRUE(raster.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpFile, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
