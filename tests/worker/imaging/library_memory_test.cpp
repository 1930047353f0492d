// What the codec libraries hold while they decode is taken from the job's budget with the
// raster: libpng's own memory through its allocator, libwebp's whole-picture buffers set aside.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/fixture_webp.h"
#include "worker/imaging/Codec.h"

namespace {

struct Held {
    std::string name;
    imaging::DecoderOpener opener;
    std::vector<uint8_t> file;
    int channels;
};

// A decode whose raster fits what is left but whose library memory does not fails, and every
// byte comes back to the budget either way.
TEST(LibraryMemory, IsTakenFromTheJobsBudget) {
    const fixture::Picture picture = fixture::ColourPicture(8);
    const std::vector<Held> cases = {
        {"png (inflate's window, the rows)", imaging::OpenPng,
         fixture::MakePng({PNG_COLOR_TYPE_RGB, 8}, picture), 3},
        {"lossless webp (its pixels)", imaging::OpenWebp, fixture::MakeWebp(picture, true, false), 3},
        {"lossy webp with alpha (its alpha plane)", imaging::OpenWebp,
         fixture::MakeWebp(fixture::WithAlpha(picture, {255, 128}), false, true), 4},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<imaging::Decoder> decoder;
        ASSERT_EQ(c.opener(fixture::Bytes(c.file), decoder), imaging::Ok);
        const size_t rasterBytes = size_t(picture.width) * picture.height * c.channels;
        const size_t before = imaging::RemainingMemory();
        for (const size_t spare : {rasterBytes + 1024, rasterBytes + (size_t{1} << 20)}) {
            const size_t held = before - spare;
            ASSERT_TRUE(imaging::TakeMemory(held));
            imaging::Raster raster;
            const imaging::Status status = decoder->Decode(0, 0, raster);
            imaging::GiveMemory(held);
            EXPECT_EQ(status == imaging::Ok, spare > rasterBytes + 1024) << spare;
            raster = {};
            EXPECT_EQ(imaging::RemainingMemory(), before);
        }
    }
}

}  // namespace
