// Each codec knows its files by their magic bytes alone: it refuses the others' with
// UnknownImageFormat, and a file named for another format still opens as what it is.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "tests/worker/imaging/support/fixture_bmp.h"
#include "tests/worker/imaging/support/fixture_gif.h"
#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/fixture_webp.h"
#include "tests/worker/imaging/support/jpeg_fixtures.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/PictureFile.h"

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

TEST(MagicBytes, FileUnderAnotherFormatsNameOpensAsWhatItsBytesSay) {
    const jpeg_fixture::TempFolder folder;
    for (const Format& format : Formats()) {
        const std::string path = folder / format.misleadingName;
        jpeg_fixture::WriteFile(path, format.bytes);
        std::shared_ptr<const imaging::FileBytes> bytes;
        ASSERT_EQ(imaging::ReadPictureFile(path, bytes), imaging::Ok);
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(imaging::OpenPicture(bytes, decoder), imaging::Ok)
            << format.name << " as " << format.misleadingName;
        imaging::Raster raster;
        ASSERT_EQ(decoder->Decode(0, 0, raster), imaging::Ok);
        EXPECT_TRUE(fixture::Matches(raster, fixture::ColourPicture(8))) << format.name;
    }
}

}  // namespace
