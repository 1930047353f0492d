#include "tests/worker/imaging/support/fixture_picture.h"

#include <algorithm>
#include <cstdlib>

namespace fixture {
namespace {

Picture Pattern(std::vector<Rgba> palette, int width, int height) {
    Picture p{width, height, std::move(palette), {}};
    const int count = int(p.palette.size());
    p.index.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            p.index[size_t(y) * width + x] = uint8_t((x + 2 * y + x * y / 4) % count);
    }
    return p;
}

}  // namespace

Picture ColourPicture(int colours, int width, int height) {
    static const Rgba all[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 255},
                               {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {0, 0, 0}};
    return Pattern(std::vector<Rgba>(all, all + colours), width, height);
}

Picture GreyPicture(int levels) {
    std::vector<Rgba> greys;
    for (int i = 0; i < levels; ++i) {
        const auto g = uint8_t(i * 255 / (levels - 1));
        greys.push_back({g, g, g});
    }
    return Pattern(std::move(greys), kWidth, kHeight);
}

Picture WithAlpha(Picture picture, const std::vector<uint8_t>& alphas) {
    for (size_t i = 0; i < picture.palette.size(); ++i) picture.palette[i].a = alphas[i % alphas.size()];
    return picture;
}

Picture BlockPicture() {
    Picture p = ColourPicture(8, 48, 40);
    const Rgba mixed[] = {{200, 40, 40},   {40, 160, 60}, {30, 60, 200},
                          {230, 230, 230}, {20, 20, 20},  {120, 90, 60}};
    p.palette.assign(std::begin(mixed), std::end(mixed));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            p.index[size_t(y) * p.width + x] = uint8_t((x / 8 + 2 * (y / 8)) % 6);
    }
    return p;
}

Picture NoisePicture(int width, int height) {
    Picture p = ColourPicture(8, width, height);
    uint32_t state = 12345;
    for (uint8_t& index : p.index) {
        state = state * 1664525u + 1013904223u;
        index = uint8_t(state >> 29);
    }
    return p;
}

std::shared_ptr<const imaging::FileBytes> Bytes(std::vector<uint8_t> bytes) {
    return std::make_shared<const imaging::FileBytes>(imaging::HeldBytes(bytes.begin(), bytes.end()));
}

Decoded Decode(imaging::DecoderOpener opener, std::vector<uint8_t> bytes) {
    Decoded d;
    std::unique_ptr<imaging::Decoder> decoder;
    d.open = opener(Bytes(std::move(bytes)), decoder);
    if (d.open != imaging::Ok) return d;
    d.width = decoder->Width();
    d.height = decoder->Height();
    d.hasAlpha = decoder->HasAlpha();
    d.decode = decoder->Decode(d.width, d.height, d.raster);
    return d;
}

Rgba PixelAt(const imaging::Raster& raster, int x, int y) {
    const uint8_t* p = raster.pixels.data() + (size_t(y) * raster.width + x) * raster.channels;
    return {p[0], p[1], p[2], raster.channels == 4 ? p[3] : uint8_t(255)};
}

testing::AssertionResult Matches(const imaging::Raster& raster, const Picture& picture, int tolerance) {
    if (raster.width != picture.width || raster.height != picture.height)
        return testing::AssertionFailure() << "size " << raster.width << " x " << raster.height;
    if (raster.pixels.size() != size_t(raster.width) * raster.height * raster.channels)
        return testing::AssertionFailure() << "pixel buffer of " << raster.pixels.size() << " bytes";
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba got = PixelAt(raster, x, y), want = picture.At(x, y);
            const int diff = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g),
                                       std::abs(got.b - want.b), std::abs(got.a - want.a)});
            if (diff > tolerance) {
                return testing::AssertionFailure()
                    << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                    << int(got.b) << "," << int(got.a) << ", wanted " << int(want.r) << "," << int(want.g)
                    << "," << int(want.b) << "," << int(want.a);
            }
        }
    }
    return testing::AssertionSuccess();
}

double MeanError(const imaging::Raster& raster, const Picture& picture) {
    double total = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba got = PixelAt(raster, x, y), want = picture.At(x, y);
            total += std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
        }
    }
    return total / (3.0 * picture.width * picture.height);
}

}  // namespace fixture
