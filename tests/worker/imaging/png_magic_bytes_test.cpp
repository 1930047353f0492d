// Each codec knows its files by their magic bytes alone: it refuses the others' with
// UnknownImageFormat, and a file named for another format still opens as what it is.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/worker/imaging/support/fixture_bmp.h"
#include "tests/worker/imaging/support/fixture_gif.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/fixture_webp.h"
#include "worker/imaging/Formats.h"
#include "worker/imaging/MappedFile.h"

namespace {

struct Format {
    std::string name;
    imaging::DecoderOpener opener;
    std::vector<uint8_t> bytes;
    std::string misleadingName;
};

std::vector<Format> Formats() {
    const fixture::Picture picture = fixture::ColourPicture(8);
    return {
        {"bmp", imaging::OpenBmp, fixture::MakeBmp({40, 24}, picture), "picture.png"},
        {"png", imaging::OpenPng, fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, picture), "picture.bmp"},
        {"gif", imaging::OpenGif, fixture::MakeGif(picture, 35, 39, {}), "picture.jpg"},
        {"webp", imaging::OpenWebp, fixture::MakeWebp(picture, true, false), "picture.gif"},
    };
}

TEST(MagicBytes, EachOpenerTakesOnlyItsOwnFormat) {
    const auto formats = Formats();
    for (const Format& opener : formats) {
        for (const Format& file : formats) {
            std::unique_ptr<imaging::Decoder> decoder;
            const imaging::Status status = opener.opener(fixture::Bytes(file.bytes), decoder);
            EXPECT_EQ(status, &opener == &file ? imaging::Ok : imaging::UnknownImageFormat)
                << opener.name << " opener on a " << file.name << " file";
        }
    }
}

class MisleadingNames : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictavo-magic-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(MisleadingNames, FileOpensAsWhatItsBytesSay) {
    for (const Format& format : Formats()) {
        const auto path = folder / format.misleadingName;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(format.bytes.data()),
                                                    std::streamsize(format.bytes.size()));
        std::shared_ptr<const imaging::FileBytes> bytes;
        ASSERT_EQ(imaging::MapFile(path.string(), bytes), imaging::Ok);
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenPicture(bytes, decoder), imaging::Ok) << format.name << " as " << format.misleadingName;
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(0, 0, raster), imaging::Ok);
        EXPECT_TRUE(fixture::Matches(raster, fixture::ColourPicture(8))) << format.name;
    }
}

}  // namespace
