#include "worker/imaging/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Adds `weight` times one source row to `line`, in working form: colour premultiplied by
// alpha when the source has alpha (WC 4), plain colour otherwise (WC 3). The first tap of
// a row sets the line instead of adding to it.
template <int WC>
void AddRow(const uint8_t* in, int width, float weight, bool first, float* line) {
    const size_t n = size_t(width) * WC;
    if constexpr (WC == 3) {
        // Plain loops over the whole row, which the compiler turns into vector code.
        if (first)
            for (size_t i = 0; i < n; ++i) line[i] = weight * in[i];
        else
            for (size_t i = 0; i < n; ++i) line[i] += weight * in[i];
    } else {
        for (size_t i = 0; i < n; i += 4) {
            const float a = weight * in[i + 3];
            const float scaled[4] = {a * (1.0f / 255) * in[i], a * (1.0f / 255) * in[i + 1],
                                     a * (1.0f / 255) * in[i + 2], a};
            for (int k = 0; k < 4; ++k) line[i + k] = first ? scaled[k] : line[i + k] + scaled[k];
        }
    }
}

// A pixel's channels in one vector register; the fourth is unused with three channels.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint8_t Rounded(float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// Puts one filtered pixel "over" the target pixel at `out` (`tc` channels).
template <int WC>
void Put(Float4 v, int tc, uint8_t* out) {
    if constexpr (WC == 3) {
        // An opaque source hides whatever the target held. The weights are positive and sum
        // to one, so the value lies within 0..255 and needs no clamping.
        const Int4 rgb = __builtin_convertvector(v + 0.5f, Int4);
        for (int k = 0; k < 3; ++k) out[k] = uint8_t(rgb[k]);
        if (tc == 4) out[3] = 255;
    } else {
        const float a = std::clamp(v[3] * (1.0f / 255), 0.0f, 1.0f);
        const float keep = 1 - a;  // how much of the target shows through
        if (tc == 4) {
            const float ta = out[3] * (1.0f / 255);
            const float outA = a + ta * keep;
            for (int k = 0; k < 3; ++k) out[k] = outA > 0 ? Rounded((v[k] + out[k] * ta * keep) / outA) : 0;
            out[3] = Rounded(outA * 255);
        } else {
            for (int k = 0; k < 3; ++k) out[k] = Rounded(v[k] + out[k] * keep);
        }
    }
}

// Filters the vertically combined line across and puts the pixels over the target row at
// `out`. A three-channel pixel is loaded with the next one's first channel, left unused.
template <int WC>
void FilterAcross(const float* line, const Taps& across, int tc, uint8_t* out) {
    for (size_t c = 0; c < across.count.size(); ++c, out += tc) {
        const float* wt = &across.weights[c * across.stride];
        const float* px = line + size_t(across.first[c]) * WC;
        Float4 acc = {};
        for (int t = 0; t < across.count[c]; ++t, px += WC) acc += wt[t] * Load(px);
        Put<WC>(acc, tc, out);
    }
}

// Each output row is the weighted sum of its source rows, filtered across: the vertical
// pass runs first, over whole rows, so a reduction filters only as many rows as it makes.
template <int WC>
void Draw(const Raster& source, Raster& target, int x, int y, int col0, int row0, const Taps& across,
          const Taps& down) {
    const size_t sourceStride = size_t(source.width) * WC;
    std::vector<float> line(sourceStride + 1);  // room for the last pixel's load of four
    for (size_t r = 0; r < down.count.size(); ++r) {
        const float* wt = &down.weights[r * down.stride];
        for (int t = 0; t < down.count[r]; ++t)
            AddRow<WC>(&source.pixels[size_t(down.first[r] + t) * sourceStride], source.width, wt[t], t == 0,
                       line.data());
        uint8_t* out =
            &target.pixels[(size_t(y + row0 + int(r)) * target.width + size_t(x + col0)) * target.channels];
        FilterAcross<WC>(line.data(), across, target.channels, out);
    }
}

}  // namespace

void DrawScaled(const Raster& source, Raster& target, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
    // The part of the scaled picture that lands inside the target, worked out in 64 bits
    // since a placement near the ends of int overflows in 32; it lies within width by height.
    const int64_t left = x, top = y;
    const int col0 = int(std::clamp<int64_t>(-left, 0, width));
    const int col1 = int(std::clamp<int64_t>(target.width - left, 0, width));
    const int row0 = int(std::clamp<int64_t>(-top, 0, height));
    const int row1 = int(std::clamp<int64_t>(target.height - top, 0, height));
    if (col0 >= col1 || row0 >= row1) return;

    const Taps across = MakeTaps(source.width, width, col0, col1);
    const Taps down = MakeTaps(source.height, height, row0, row1);
    if (source.channels == 4)
        Draw<4>(source, target, x, y, col0, row0, across, down);
    else
        Draw<3>(source, target, x, y, col0, row0, across, down);
}

}  // namespace imaging
