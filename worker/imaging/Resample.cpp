#include "worker/imaging/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {
namespace {

// The source taps of each output position: taps[first .. first+count) with their weights.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;  // `stride` weights per output position
    int stride = 0;
};

// Output positions [begin, end) of an axis scaled from `in` to `out` pixels.
Taps MakeTaps(int in, int out, int begin, int end) {
    const double scale = double(out) / in;
    const double radius = scale < 1 ? 1 / scale : 1;
    Taps taps;
    taps.stride = int(std::ceil(radius * 2)) + 2;
    const int n = end - begin;
    taps.first.resize(n);
    taps.count.resize(n);
    taps.weights.assign(size_t(n) * taps.stride, 0.0f);
    std::vector<double> w(taps.stride);
    for (int o = begin; o < end; ++o) {
        const double centre = (o + 0.5) / scale - 0.5;
        int lo = int(std::floor(centre - radius)) + 1;
        int hi = int(std::ceil(centre + radius)) - 1;
        // The open interval (centre - radius, centre + radius) is at least 2 wide, so it
        // holds a tap; taps beyond the edges fall on the edge pixel.
        const int first = std::clamp(lo, 0, in - 1);
        const int last = std::clamp(hi, 0, in - 1);
        std::fill(w.begin(), w.end(), 0.0);
        double sum = 0;
        for (int i = lo; i <= hi; ++i) {
            const double weight = 1 - std::abs(i - centre) / radius;
            if (weight <= 0) continue;
            w[std::clamp(i, 0, in - 1) - first] += weight;
            sum += weight;
        }
        const int k = o - begin;
        taps.first[k] = first;
        taps.count[k] = last - first + 1;
        for (int i = 0; i < taps.count[k]; ++i) taps.weights[size_t(k) * taps.stride + i] = float(w[i] / sum);
    }
    return taps;
}

}  // namespace

void DrawScaled(const Raster& source, Raster& target, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
    // The part of the scaled picture that lands inside the target.
    const int col0 = std::max(0, -x), col1 = std::min(width, target.width - x);
    const int row0 = std::max(0, -y), row1 = std::min(height, target.height - y);
    if (col0 >= col1 || row0 >= row1) return;

    const Taps across = MakeTaps(source.width, width, col0, col1);
    const Taps down = MakeTaps(source.height, height, row0, row1);
    const int cols = col1 - col0;
    const int sc = source.channels, tc = target.channels;
    const bool alpha = sc == 4;
    const int wc = alpha ? 4 : 3;  // working channels: premultiplied colour (+ alpha)

    // Horizontally filtered source rows, kept in a ring as the vertical window slides down.
    const int ring = down.stride;
    std::vector<float> cache(size_t(ring) * cols * wc);
    std::vector<int> cachedRow(ring, -1);
    std::vector<float> premultiplied(size_t(source.width) * wc);
    auto filteredRow = [&](int sy) -> const float* {
        float* out = &cache[size_t(sy % ring) * cols * wc];
        if (cachedRow[sy % ring] == sy) return out;
        cachedRow[sy % ring] = sy;
        const uint8_t* in = &source.pixels[size_t(sy) * source.width * sc];
        const float* row = premultiplied.data();
        if (alpha) {
            for (int i = 0; i < source.width; ++i) {
                const float a = in[i * 4 + 3] * (1.0f / 255);
                premultiplied[i * 4 + 0] = in[i * 4 + 0] * a;
                premultiplied[i * 4 + 1] = in[i * 4 + 1] * a;
                premultiplied[i * 4 + 2] = in[i * 4 + 2] * a;
                premultiplied[i * 4 + 3] = in[i * 4 + 3];
            }
        } else {
            for (size_t i = 0; i < size_t(source.width) * 3; ++i) premultiplied[i] = in[i];
        }
        for (int c = 0; c < cols; ++c) {
            const float* wt = &across.weights[size_t(c) * across.stride];
            const float* px = row + size_t(across.first[c]) * wc;
            float acc[4] = {0, 0, 0, 0};
            for (int t = 0; t < across.count[c]; ++t, px += wc)
                for (int k = 0; k < wc; ++k) acc[k] += wt[t] * px[k];
            for (int k = 0; k < wc; ++k) out[size_t(c) * wc + k] = acc[k];
        }
        return out;
    };

    std::vector<float> line(size_t(cols) * wc);
    std::vector<const float*> rows(down.stride);
    for (int r = 0; r < row1 - row0; ++r) {
        const int n = down.count[r];
        for (int t = 0; t < n; ++t) rows[t] = filteredRow(down.first[r] + t);
        const float* wt = &down.weights[size_t(r) * down.stride];
        std::fill(line.begin(), line.end(), 0.0f);
        for (int t = 0; t < n; ++t)
            for (size_t i = 0; i < line.size(); ++i) line[i] += wt[t] * rows[t][i];

        uint8_t* out = &target.pixels[(size_t(y + row0 + r) * target.width + size_t(x + col0)) * tc];
        for (int c = 0; c < cols; ++c, out += tc) {
            const float* v = &line[size_t(c) * wc];
            const float a = alpha ? std::clamp(v[3] * (1.0f / 255), 0.0f, 1.0f) : 1.0f;
            const float keep = 1 - a;  // how much of the target shows through
            if (tc == 4) {
                const float ta = out[3] * (1.0f / 255);
                const float outA = a + ta * keep;
                for (int k = 0; k < 3; ++k) {
                    const float premul = v[k] + out[k] * ta * keep;
                    out[k] = outA > 0 ? uint8_t(std::clamp(premul / outA + 0.5f, 0.0f, 255.0f)) : 0;
                }
                out[3] = uint8_t(std::clamp(outA * 255 + 0.5f, 0.0f, 255.0f));
            } else {
                for (int k = 0; k < 3; ++k)
                    out[k] = uint8_t(std::clamp(v[k] + out[k] * keep + 0.5f, 0.0f, 255.0f));
            }
        }
    }
}

}  // namespace imaging
