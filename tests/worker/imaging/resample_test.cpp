// The high-quality bilinear resampler at awkward sizes, with known colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "tests/worker/imaging/support/fixture_picture.h"
#include "tests/worker/imaging/support/peak_memory.h"
#include "worker/imaging/Orientation.h"
#include "worker/imaging/Resample.h"

using imaging::Raster;

namespace {

Raster Make(int width, int height, int channels,
            const std::function<std::vector<uint8_t>(int x, int y)>& pixel) {
    Raster r{width, height, channels, imaging::HeldBytes(size_t(width) * height * channels)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = pixel(x, y);
            std::copy(p.begin(), p.end(), &r.pixels[(size_t(y) * width + x) * channels]);
        }
    return r;
}

Raster Black(int width, int height) {
    return Make(width, height, 3, [](int, int) { return std::vector<uint8_t>{0, 0, 0}; });
}

Raster Scaled(const Raster& source, int width, int height) {
    Raster target = Black(width, height);
    imaging::DrawScaled(source, target, 0, 0, width, height);
    return target;
}

// The largest channel difference from `colour`, leaving out `margin` pixels at the edges.
int MaxDifference(const Raster& raster, fixture::Rgba colour, int margin = 0) {
    int worst = 0;
    for (int y = margin; y < raster.height - margin; ++y)
        for (int x = margin; x < raster.width - margin; ++x) {
            const fixture::Rgba p = fixture::PixelAt(raster, x, y);
            worst = std::max(
                {worst, std::abs(p.r - colour.r), std::abs(p.g - colour.g), std::abs(p.b - colour.b)});
        }
    return worst;
}

}  // namespace

TEST(Resample, FlatColourStaysExactAtEverySize) {
    struct Case {
        int sw, sh, tw, th;
    };
    const Case cases[] = {{35, 39, 1, 1},    {1, 1, 35, 39},   {41, 35, 35, 39},   {7, 5, 100, 100},
                          {1000, 3, 41, 35}, {35, 39, 35, 39}, {640, 480, 100, 74}};
    for (const Case& c : cases) {
        const Raster source = Make(c.sw, c.sh, 3, [](int, int) { return std::vector<uint8_t>{200, 17, 96}; });
        const Raster out = Scaled(source, c.tw, c.th);
        EXPECT_EQ(out.width, c.tw);
        EXPECT_EQ(out.height, c.th);
        EXPECT_LE(MaxDifference(out, {200, 17, 96, 255}), 1)
            << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th;
    }
}

TEST(Resample, SameSizeIsAnExactCopy) {
    const Raster source = Make(35, 39, 3, [](int x, int y) {
        return std::vector<uint8_t>{uint8_t(x * 7), uint8_t(y * 6), uint8_t(x ^ y)};
    });
    EXPECT_EQ(Scaled(source, 35, 39).pixels, source.pixels);
}

TEST(Resample, LargeReductionAveragesInsteadOfAliasing) {
    // One-pixel checks: a filter of fixed support would pick mostly black or white.
    const Raster checks = Make(400, 400, 3, [](int x, int y) {
        const uint8_t v = (x + y) % 2 ? 255 : 0;
        return std::vector<uint8_t>{v, v, v};
    });
    // The edge pixels repeat beyond the border, which tips the outermost ring a little.
    for (int size : {37, 41, 100})
        EXPECT_LE(MaxDifference(Scaled(checks, size, size), {128, 128, 128, 255}, 1), 2) << size;
}

TEST(Resample, RampsStayRampsInEveryChannel) {
    // Red rises across, green down, blue falls across: a triangle filter keeps a straight
    // ramp straight, so away from the edges each output pixel shows the ramp at its centre,
    // and a channel taken from the wrong place or pixel shows at once.
    auto ramp = [](double sx, double sy) {
        return std::array<double, 3>{40 + 0.25 * sx, 30 + 0.4 * sy, 220 - 0.2 * sx};
    };
    struct Case {
        int sw, sh, tw, th, channels;
    };
    const Case cases[] = {{500, 375, 440, 330, 3}, {500, 375, 100, 100, 3}, {499, 373, 41, 35, 3},
                          {150, 120, 440, 330, 3}, {500, 375, 440, 330, 4}, {350, 390, 35, 39, 4}};
    for (const Case& c : cases) {
        const Raster source = Make(c.sw, c.sh, c.channels, [&](int x, int y) {
            const auto v = ramp(x, y);
            std::vector<uint8_t> p{uint8_t(v[0] + 0.5), uint8_t(v[1] + 0.5), uint8_t(v[2] + 0.5)};
            if (c.channels == 4) p.push_back(255);
            return p;
        });
        const Raster out = Scaled(source, c.tw, c.th);
        const double sx = double(c.sw) / c.tw, sy = double(c.sh) / c.th;
        const int marginX = int(sx) + 2, marginY = int(sy) + 2;
        int worst = 0;
        for (int y = marginY; y < c.th - marginY; ++y)
            for (int x = marginX; x < c.tw - marginX; ++x) {
                const auto v = ramp((x + 0.5) * sx - 0.5, (y + 0.5) * sy - 0.5);
                const fixture::Rgba p = fixture::PixelAt(out, x, y);
                worst = std::max({worst, int(std::abs(p.r - v[0]) + 0.5), int(std::abs(p.g - v[1]) + 0.5),
                                  int(std::abs(p.b - v[2]) + 0.5)});
            }
        EXPECT_LE(worst, 1) << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th << " with " << c.channels;
    }
}

TEST(Resample, ColoursStayOnTheirSide) {
    const Raster halves = Make(40, 20, 3, [](int x, int) {
        return x < 20 ? std::vector<uint8_t>{255, 0, 0} : std::vector<uint8_t>{0, 0, 255};
    });
    for (auto [w, h] : {std::pair{41, 35}, {20, 10}, {3, 1}, {400, 7}}) {
        const Raster out = Scaled(halves, w, h);
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(fixture::PixelAt(out, 0, y), (fixture::Rgba{255, 0, 0, 255})) << w << "x" << h;
            EXPECT_EQ(fixture::PixelAt(out, w - 1, y), (fixture::Rgba{0, 0, 255, 255})) << w << "x" << h;
        }
    }
}

TEST(Resample, TransparencyComesOutBlackWithoutFringes) {
    // Transparent pixels carry white: unpremultiplied filtering would bleed it into the edge.
    const Raster source = Make(10, 10, 4, [](int x, int) {
        return x < 5 ? std::vector<uint8_t>{255, 0, 0, 255} : std::vector<uint8_t>{255, 255, 255, 0};
    });
    for (auto [w, h] : {std::pair{35, 39}, {10, 10}, {3, 3}}) {
        const Raster out = Scaled(source, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const fixture::Rgba p = fixture::PixelAt(out, x, y);
                EXPECT_LE(std::max(p.g, p.b), 0) << x << "," << y << " of " << w << "x" << h;
            }
        EXPECT_EQ(fixture::PixelAt(out, w - 1, h - 1), (fixture::Rgba{0, 0, 0, 255}));
    }
    const Raster half = Make(4, 4, 4, [](int, int) { return std::vector<uint8_t>{255, 255, 255, 128}; });
    EXPECT_LE(MaxDifference(Scaled(half, 9, 9), {128, 128, 128, 255}), 1);
}

TEST(Resample, CompositesOverATransparentTarget) {
    const Raster opaque = Make(4, 4, 4, [](int, int) { return std::vector<uint8_t>{10, 20, 30, 255}; });
    const Raster clear = Make(4, 4, 4, [](int, int) { return std::vector<uint8_t>{99, 99, 99, 0}; });
    Raster target = Make(6, 6, 4, [](int, int) { return std::vector<uint8_t>{0, 0, 0, 0}; });
    imaging::DrawScaled(opaque, target, 0, 0, 6, 6);
    imaging::DrawScaled(clear, target, 0, 0, 6, 6);  // nothing over something changes nothing
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(fixture::PixelAt(target, x, y), (fixture::Rgba{10, 20, 30, 255}));
}

TEST(Resample, DrawingIsClippedToTheTarget) {
    const Raster white = Make(5, 5, 3, [](int, int) { return std::vector<uint8_t>{255, 255, 255}; });
    Raster target = Black(10, 10);
    imaging::DrawScaled(white, target, -5, -5, 8, 8);    // covers 0..2
    imaging::DrawScaled(white, target, 8, 8, 20, 20);    // covers 8..9
    imaging::DrawScaled(white, target, 20, 20, 20, 20);  // wholly outside
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool covered = (x < 3 && y < 3) || (x >= 8 && y >= 8);
            EXPECT_EQ(fixture::PixelAt(target, x, y).r, covered ? 255 : 0) << x << "," << y;
        }
}

TEST(Resample, PlacementsNearTheLimitsOfIntAreClippedWithoutOverflow) {
    const Raster white = Make(5, 5, 3, [](int, int) { return std::vector<uint8_t>{255, 255, 255}; });
    Raster target = Black(10, 10);
    imaging::DrawScaled(white, target, INT_MIN + 5, 0, INT_MAX, 2);          // ends at column 4
    imaging::DrawScaled(white, target, INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // ends at -1, -1
    imaging::DrawScaled(white, target, INT_MAX, INT_MAX, INT_MAX, INT_MAX);  // starts past the target
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(fixture::PixelAt(target, x, y).r, x < 4 && y < 2 ? 255 : 0) << x << "," << y;
}

TEST(Resample, RowsGivenAFewAtATimeDrawWhatTheWholePictureDraws) {
    // Bands that split the blocks a large reduction averages (three rows here), an enlargement,
    // alpha and a placement that clips: a decoder's bands must not show in the picture.
    struct Case {
        int sw, sh, channels, x, y, tw, th, band;
    };
    const Case cases[] = {{90, 100, 3, 0, 0, 10, 11, 1}, {90, 100, 3, 0, 0, 10, 11, 4},
                          {90, 100, 4, 0, 0, 10, 11, 5}, {37, 41, 3, 0, 0, 20, 19, 4},
                          {9, 7, 4, 0, 0, 31, 23, 2},    {90, 100, 3, -3, 4, 12, 13, 3}};
    for (const Case& c : cases) {
        const Raster source = Make(c.sw, c.sh, c.channels, [&](int x, int y) {
            std::vector<uint8_t> p = {uint8_t(x * 37 + y * 11), uint8_t(x * y), uint8_t(255 - y * 7),
                                      uint8_t(40 + (x + y) % 200)};
            p.resize(size_t(c.channels));
            return p;
        });
        Raster whole = Black(12, 12), banded = Black(12, 12);
        imaging::DrawScaled(source, whole, c.x, c.y, c.tw, c.th);
        imaging::ScaledDrawing drawing(banded, c.x, c.y, c.tw, c.th);
        ASSERT_EQ(drawing.Begin(c.sw, c.sh, c.channels), imaging::Ok);
        const size_t stride = size_t(c.sw) * c.channels;
        for (int row = 0; row < c.sh; row += c.band) {
            const int count = std::min(c.band, c.sh - row);
            std::copy_n(&source.pixels[stride * row], stride * count, drawing.Rows(count));
            ASSERT_EQ(drawing.Take(count), imaging::Ok);
        }
        EXPECT_EQ(banded.pixels, whole.pixels)
            << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th << " in bands of " << c.band;
    }
}

// Lanczos-3 as defined, widened by the reduction, taps beyond the edges left out and the rest
// made to sum to one: out[o] = sum of weights[o][i] * in[i], in double precision.
std::vector<std::vector<double>> LanczosWeights(int in, int out) {
    const double scale = double(in) / out, stretch = std::max(1.0, scale), support = 3 * stretch;
    auto kernel = [](double x) {
        if (x == 0) return 1.0;
        if (std::abs(x) >= 3) return 0.0;
        return 3 * std::sin(M_PI * x) * std::sin(M_PI * x / 3) / (M_PI * M_PI * x * x);
    };
    std::vector<std::vector<double>> weights(size_t(out), std::vector<double>(size_t(in), 0.0));
    for (int o = 0; o < out; ++o) {
        const double centre = (o + 0.5) * scale - 0.5;
        double sum = 0;
        for (int i = 0; i < in; ++i)
            if (std::abs(i - centre) < support) sum += weights[o][i] = kernel((i - centre) / stretch);
        for (double& w : weights[o]) w /= sum;
    }
    return weights;
}

TEST(Resample, EveryPixelIsTheKernelsSumAtSizesAroundItsVectorWidths) {
    // Reductions below six filter every source pixel, so each output pixel must be the kernel's
    // weighted sum of the source: sizes on and beside multiples of 8 and 64 (the widths the
    // filter works in), enlargements, one-pixel sides, and alpha, drawn over black.
    struct Case {
        int sw, sh, tw, th, channels;
    };
    const Case cases[] = {{64, 9, 29, 8, 3}, {65, 17, 63, 9, 3}, {130, 7, 23, 5, 4}, {1, 30, 1, 7, 3},
                          {8, 1, 41, 1, 4},  {127, 3, 64, 2, 3}, {40, 40, 7, 19, 4}, {3, 5, 17, 11, 3}};
    uint32_t seed = 12345;
    auto next = [&seed] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 24); };
    for (const Case& c : cases) {
        const Raster source = Make(c.sw, c.sh, c.channels, [&](int, int) {
            std::vector<uint8_t> p = {next(), next(), next(), next()};
            p.resize(size_t(c.channels));
            return p;
        });
        const Raster out = Scaled(source, c.tw, c.th);
        const auto across = LanczosWeights(c.sw, c.tw), down = LanczosWeights(c.sh, c.th);
        int worst = 0;
        for (int y = 0; y < c.th; ++y)
            for (int x = 0; x < c.tw; ++x) {
                double sums[4] = {};
                for (int sy = 0; sy < c.sh; ++sy)
                    for (int sx = 0; sx < c.sw; ++sx) {
                        const double w = down[y][sy] * across[x][sx];
                        if (w == 0) continue;
                        const uint8_t* p = &source.pixels[(size_t(sy) * c.sw + sx) * c.channels];
                        const double a = c.channels == 4 ? p[3] : 255;
                        for (int k = 0; k < 3; ++k) sums[k] += w * p[k] * a / 255;
                        sums[3] += w * a;
                    }
                const double alpha = std::clamp(sums[3], 0.0, 255.0);
                const fixture::Rgba got = fixture::PixelAt(out, x, y);
                const int channel[3] = {got.r, got.g, got.b};
                for (int k = 0; k < 3; ++k)
                    worst =
                        std::max(worst, int(std::abs(channel[k] - std::clamp(sums[k], 0.0, alpha)) + 0.5));
            }
        EXPECT_LE(worst, 1) << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th << " with " << c.channels;
    }
}

TEST(Resample, ATurnedPictureDrawsAsThePictureTurnedFirst) {
    // Each EXIF orientation, drawn from the stored rows, against the stored picture turned and
    // then drawn: reductions with and without block averages, an enlargement, alpha, and
    // placements that the target clips on every side.
    struct Case {
        int sw, sh, tw, th, channels, x, y;
    };
    const Case cases[] = {{61, 47, 23, 29, 3, 0, 0},
                          {61, 47, 23, 29, 4, -5, 3},
                          {200, 90, 11, 13, 3, 4, -2},
                          {9, 14, 40, 33, 3, -7, -6},
                          {64, 33, 40, 40, 4, 1, 1}};
    for (const Case& c : cases) {
        // Smooth, so that the blocks a large reduction averages, which start from the stored
        // picture's top left, differ from the turned picture's by less than a grey level.
        const Raster stored = Make(c.sw, c.sh, c.channels, [&](int x, int y) {
            auto wave = [&](double fx, double fy, double phase) {
                return uint8_t(128 + 100 * std::sin(fx * x + fy * y + phase) + 0.5);
            };
            std::vector<uint8_t> p = {wave(0.05, 0.02, 0), wave(0.01, 0.06, 1), wave(0.03, 0.03, 2),
                                      wave(0.02, 0.01, 3)};
            p.resize(size_t(c.channels));
            return p;
        });
        for (int orientation = 1; orientation <= 8; ++orientation) {
            Raster turned = Black(36, 30), drawn = Black(36, 30);
            imaging::DrawScaled(imaging::ApplyOrientation(stored, orientation), turned, c.x, c.y, c.tw, c.th);
            imaging::ScaledDrawing drawing(drawn, c.x, c.y, c.tw, c.th, orientation);
            ASSERT_EQ(drawing.Begin(c.sw, c.sh, c.channels), imaging::Ok);
            drawing.Add(stored.pixels.data(), c.sh);
            int worst = 0;
            for (size_t i = 0; i < drawn.pixels.size(); ++i)
                worst = std::max(worst, std::abs(int(drawn.pixels[i]) - int(turned.pixels[i])));
            EXPECT_LE(worst, 1) << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th << " at " << c.x
                                << "," << c.y << " turned " << orientation;
        }
    }
}

TEST(Resample, PlanesDrawWhatTheirPixelsDraw) {
    // A decoder's planes (grey, RGB or YCbCr, rows padded, in bands that split the blocks of a
    // large reduction) against the same picture's RGB pixels: turned, clipped, enlarged.
    using imaging::PlaneColour;
    struct Case {
        int sw, sh, tw, th, x, y, band, orientation;
        PlaneColour colour;
    };
    const Case cases[] = {{61, 47, 23, 29, 0, 0, 8, 1, PlaneColour::YCbCr},
                          {61, 47, 23, 29, -5, 3, 3, 6, PlaneColour::YCbCr},
                          {2400, 2100, 20, 17, 0, 0, 3, 1, PlaneColour::YCbCr},
                          {2400, 2100, 20, 17, 2, 1, 5, 8, PlaneColour::Grey},
                          {9, 14, 40, 33, -7, -6, 2, 3, PlaneColour::Rgb},
                          {200, 90, 11, 13, 4, -2, 16, 1, PlaneColour::Grey}};
    for (const Case& c : cases) {
        const int planes = c.colour == PlaneColour::Grey ? 1 : 3;
        const size_t stride = size_t(c.sw) + 5;
        std::vector<uint8_t> planar(stride * size_t(c.sh) * size_t(planes));
        // The pixels the planes stand for, each rounded, from smooth waves.
        const Raster pixels = Make(c.sw, c.sh, 3, [&](int x, int y) {
            auto wave = [&](double fx, double fy, double phase) {
                return std::round(128 + 60 * std::sin(fx * x + fy * y + phase));
            };
            double v[3] = {wave(0.05, 0.02, 0), wave(0.01, 0.06, 1), wave(0.03, 0.03, 2)};
            if (c.colour == PlaneColour::Grey) v[1] = v[2] = v[0];
            if (c.colour == PlaneColour::YCbCr) {
                v[1] = std::round((v[1] - 128) * 0.5);  // small enough for RGB to hold
                v[2] = std::round((v[2] - 128) * 0.5);
            }
            for (int k = 0; k < planes; ++k)
                planar[(size_t(k) * c.sh + size_t(y)) * stride + size_t(x)] =
                    uint8_t(c.colour == PlaneColour::YCbCr && k > 0 ? v[k] + 128 : v[k]);
            if (c.colour != PlaneColour::YCbCr)
                return std::vector<uint8_t>{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
            auto clamp = [](double x) { return uint8_t(std::clamp(std::round(x), 0.0, 255.0)); };
            return std::vector<uint8_t>{clamp(v[0] + 1.402 * v[2]),
                                        clamp(v[0] - 0.344136 * v[1] - 0.714136 * v[2]),
                                        clamp(v[0] + 1.772 * v[1])};
        });
        Raster fromPixels = Black(36, 30), fromPlanes = Black(36, 30);
        imaging::ScaledDrawing whole(fromPixels, c.x, c.y, c.tw, c.th, c.orientation);
        ASSERT_EQ(whole.Begin(c.sw, c.sh, 3), imaging::Ok);
        whole.Add(pixels.pixels.data(), c.sh);
        imaging::ScaledDrawing drawing(fromPlanes, c.x, c.y, c.tw, c.th, c.orientation);
        ASSERT_EQ(drawing.BeginPlanes(c.sw, c.sh, c.colour, stride), imaging::Ok);
        for (int row = 0; row < c.sh; row += c.band) {
            const int count = std::min(c.band, c.sh - row);
            uint8_t* band = drawing.Rows(count);
            for (int k = 0; k < planes; ++k)
                std::copy_n(&planar[(size_t(k) * c.sh + size_t(row)) * stride], stride * size_t(count),
                            band + size_t(k) * count * stride);
            ASSERT_EQ(drawing.Take(count), imaging::Ok);
        }
        int worst = 0;
        for (size_t i = 0; i < fromPlanes.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(fromPlanes.pixels[i]) - int(fromPixels.pixels[i])));
        EXPECT_LE(worst, 1) << c.sw << "x" << c.sh << " -> " << c.tw << "x" << c.th << " planes " << planes
                            << " turned " << c.orientation;
        EXPECT_NE(fromPlanes.pixels, Black(36, 30).pixels);
    }
}

TEST(Resample, StripesFinerThanTheOutputCanShowComeOutFlat) {
    // 0.35 cycles a pixel halved is above what the output can hold: a filter that lets it
    // through shows coarse false stripes (a triangle, 9 grey levels; this one about 1).
    for (const bool across : {true, false}) {
        const Raster stripes = Make(400, 400, 3, [&](int x, int y) {
            const uint8_t v = uint8_t(128 + 100 * std::cos(2 * M_PI * 0.35 * (across ? x : y)) + 0.5);
            return std::vector<uint8_t>{v, v, v};
        });
        EXPECT_LE(MaxDifference(Scaled(stripes, 200, 200), {128, 128, 128, 255}, 4), 3) << across;
    }
}

TEST(Resample, RingsFinerThanAThumbnailCanShowComeOutFlat) {
    // A zone plate whose local frequency is r / 3000 cycles a pixel, made a thumbnail 24 times
    // smaller: beyond r = 250 its rings are four times finer than the thumbnail can show.
    // Averaged in blocks of eight first, they came back as false rings 11 grey levels deep.
    const int w = 1200, h = 900;
    const Raster plate = Make(w, h, 3, [&](int x, int y) {
        const double r2 = (x - w / 2.0) * (x - w / 2.0) + (y - h / 2.0) * (y - h / 2.0);
        const uint8_t v = uint8_t(128 + 100 * std::cos(M_PI * r2 / 3000) + 0.5);
        return std::vector<uint8_t>{v, v, v};
    });
    const Raster out = Scaled(plate, 50, 37);
    int worst = 0;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 50; ++x) {
            const double sx = (x + 0.5) * 24 - w / 2.0, sy = (y + 0.5) * 24 - h / 2.0;
            if (sx * sx + sy * sy < 250.0 * 250 || x == 0 || y == 0 || x == 49 || y == 36) continue;
            worst = std::max(worst, std::abs(fixture::PixelAt(out, x, y).g - 128));
        }
    EXPECT_LE(worst, 2);
}

TEST(Resample, EdgesStaySharpWithoutHalos) {
    // A step from 64 to 192 on an output pixel boundary, reduced four times: the pixels on
    // either side keep within a tenth of the step (a triangle mixes in an eighth), and no
    // pixel rings past either side by more than 3 % of the step.
    for (const bool across : {true, false}) {
        const Raster step = Make(400, 400, 3, [&](int x, int y) {
            const uint8_t v = (across ? x : y) < 200 ? 64 : 192;
            return std::vector<uint8_t>{v, v, v};
        });
        const Raster out = Scaled(step, 100, 100);
        auto at = [&](int i) { return fixture::PixelAt(out, across ? i : 50, across ? 50 : i).g; };
        EXPECT_LE(at(49), 64 + 12) << across;
        EXPECT_GE(at(50), 192 - 12) << across;
        for (int i = 0; i < 100; ++i) {
            EXPECT_GE(at(i), 64 - 4) << i << " " << across;
            EXPECT_LE(at(i), 192 + 4) << i << " " << across;
        }
    }
}

TEST(Resample, AVeryWideSourceCostsMemoryInProportionToTheOutput) {
    // Three million by one, made a 100 x 74 thumbnail: a line buffer or tap table as wide as
    // the source would take tens of megabytes beyond its 9.
    constexpr int kWidth = 3000000;
    const Raster halves = Make(kWidth, 1, 3, [](int x, int) {
        return x < kWidth / 2 ? std::vector<uint8_t>{255, 0, 0} : std::vector<uint8_t>{0, 0, 255};
    });
    Raster target = Black(100, 74);
    const long before = imaging_test::ChildPeakKilobytes([] {});
    const long peak =
        imaging_test::ChildPeakKilobytes([&] { imaging::DrawScaled(halves, target, 0, 0, 100, 74); });
    EXPECT_LT(peak - before, 4 * 1024);
    imaging::DrawScaled(halves, target, 0, 0, 100, 74);
    for (int y : {0, 73}) {
        EXPECT_EQ(fixture::PixelAt(target, 0, y), (fixture::Rgba{255, 0, 0, 255}));
        EXPECT_EQ(fixture::PixelAt(target, 99, y), (fixture::Rgba{0, 0, 255, 255}));
    }
}
