#include "worker/imaging/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace imaging {
namespace {

// Lanczos-3: of the kernels tried on photographs it comes closest to the full-size picture
// filtered ideally, keeps edges sharp and rings less than a sharpened kernel.
constexpr double kRadius = 3;

// sinc(x) sinc(x / 3) with one sine: sin 3a = 3 sin a - 4 sin^3 a.
double Kernel(double x) {
    x = std::abs(x);
    if (x >= kRadius) return 0;
    if (x == 0) return 1;
    const double a = M_PI * x / kRadius;
    const double s = std::sin(a);
    return s * (3 - 4 * s * s) * s / (a * a * kRadius);
}

// A reduction by twice this or more first averages whole blocks of source pixels, leaving the
// kernel three to six of them an output pixel. The kernel's taps and the line they are read
// from then scale with the output, not with the source, and a large reduction costs little
// more than reading the source. Less room for the kernel softens fine detail; more makes a
// large reduction of a picture without DCT scaling (PNG, BMP) slower than decoding it.
constexpr double kKernelReduction = 3;

// How one axis goes from `in` source pixels to `out` output pixels: blocks of `box` source
// pixels (the last one may be short) are averaged into `size` intermediate pixels, which the
// kernel then filters.
struct Axis {
    int in = 0;
    int box = 1;
    int size = 0;
    // The intermediate taps of each output position: first[k] .. first[k] + count[k].
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;  // `stride` weights per output position
    int stride = 0;

    // The source pixels [begin, end) of intermediate pixel i.
    int Begin(int i) const { return i * box; }
    int End(int i) const { return std::min(in, (i + 1) * box); }
};

// The axis for output positions [begin, end).
Axis MakeAxis(int in, int out, int begin, int end) {
    Axis axis;
    axis.in = in;
    const double reduction = double(in) / out;
    axis.box = std::max(1, int(reduction / kKernelReduction));
    axis.size = int((int64_t(in) + axis.box - 1) / axis.box);
    const double scale = reduction / axis.box;  // intermediate pixels per output pixel
    const double support = kRadius * std::max(1.0, scale);
    const double step = 1 / std::max(1.0, scale);
    axis.stride = int(std::ceil(support * 2)) + 1;
    const int n = end - begin;
    axis.first.resize(n);
    axis.count.resize(n);
    axis.weights.assign(size_t(n) * axis.stride, 0.0f);
    std::vector<double> w(axis.stride);
    for (int o = begin; o < end; ++o) {
        const double centre = (o + 0.5) * scale - 0.5;
        // Taps beyond the edges are left out and the rest weighted up to make one.
        const int lo = std::max(0, int(std::floor(centre - support)) + 1);
        const int hi = std::min(axis.size - 1, int(std::ceil(centre + support)) - 1);
        double sum = 0;
        for (int i = lo; i <= hi; ++i) sum += w[i - lo] = Kernel((i - centre) * step);
        const int k = o - begin;
        axis.first[k] = lo;
        axis.count[k] = hi - lo + 1;
        for (int i = 0; i < axis.count[k]; ++i) axis.weights[size_t(k) * axis.stride + i] = float(w[i] / sum);
    }
    return axis;
}

// A pixel's channels in one vector register; the fourth is unused with three channels.
using Float4 = float __attribute__((vector_size(16)));

Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint8_t Rounded(float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// Rounded on each channel at once.
void PutRounded(Float4 v, uint8_t* out) {
    using Int4 = int32_t __attribute__((vector_size(16)));
    v += 0.5f;
    v = v > 0.0f ? v : 0.0f;
    v = v < 255.0f ? v : 255.0f;
    const Int4 i = __builtin_convertvector(v, Int4);
    for (int k = 0; k < 3; ++k) out[k] = uint8_t(i[k]);
}

// The loops that take most of the time come in a variant for processors with AVX2 and FMA too,
// chosen at run time.
#define PICTAVO_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))

// Sets n floats to the values of n bytes (or, with `add`, adds those): a plain loop that becomes
// vector code, which for bytes turned into floats pays most on AVX2.
PICTAVO_VECTOR_CLONES void AddBytes(bool add, const uint8_t* in, size_t n, float* sums) {
    for (size_t i = 0; i < n; ++i) sums[i] = (add ? sums[i] : 0.0f) + float(in[i]);
}

// Source pixels summed at a time by AverageBlock, which keeps their sums in floats.
constexpr int kChunk = 1024;

// Adds one source row to `sums` (n pixels), or sets them to it, in working form: colour
// premultiplied by alpha when the source has alpha (WC 4), plain colour otherwise (WC 3).
template <int WC, bool Add = true>
void AddPixels(const uint8_t* in, int n, float* sums) {
    auto put = [sums](int i, float v) { sums[i] = Add ? sums[i] + v : v; };
    if constexpr (WC == 3) {
        AddBytes(Add, in, size_t(n) * 3, sums);
    } else {
        for (int i = 0; i < n * 4; i += 4) {
            const float a = in[i + 3];
            for (int k = 0; k < 3; ++k) put(i + k, a * (1.0f / 255) * in[i + k]);
            put(i + 3, a);
        }
    }
}

// Sets `line` to one intermediate row: the `count` source rows at `rows` (each `width` pixels)
// averaged over each block of `across`. The rows are summed a chunk at a time, then each
// chunk's pixels into blocks; `chunk` holds kChunk pixels and one float more.
template <int WC>
void AverageBlock(const uint8_t* rows, int count, int width, const Axis& across, float* chunk, float* line) {
    const size_t stride = size_t(width) * WC;
    if (across.box == 1 && count == 1) {
        AddPixels<WC, false>(rows, width, line);
        return;
    }
    Float4 sum = {};
    int block = 0;
    for (int x0 = 0; x0 < width; x0 += kChunk) {
        const int n = std::min(kChunk, width - x0);
        std::fill(chunk, chunk + size_t(n) * WC, 0.0f);
        for (int row = 0; row < count; ++row)
            AddPixels<WC>(&rows[size_t(row) * stride + size_t(x0) * WC], n, chunk);
        for (int i = 0; i < n; ++i) {
            sum += Load(chunk + size_t(i) * WC);
            if (x0 + i + 1 < across.End(block)) continue;
            const float scale = 1 / (float(count) * float(across.End(block) - across.Begin(block)));
            for (int k = 0; k < WC; ++k) line[size_t(block) * WC + k] = scale * sum[k];
            sum = Float4{};
            ++block;
        }
    }
}

// Puts one filtered pixel "over" the target pixel at `out` (`tc` channels). The kernel's
// negative lobes can carry a value past the ends of its range, so each is clamped.
template <int WC>
void Put(Float4 v, int tc, uint8_t* out) {
    if constexpr (WC == 3) {
        // An opaque source hides whatever the target held.
        PutRounded(v, out);
        if (tc == 4) out[3] = 255;
    } else {
        const float alpha = std::clamp(v[3], 0.0f, 255.0f);
        const float a = alpha * (1.0f / 255);
        const float keep = 1 - a;  // how much of the target shows through
        for (int k = 0; k < 3; ++k) v[k] = std::clamp(v[k], 0.0f, alpha);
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

// Filters one intermediate row across into `out`, a pixel per output column, with the weights
// of `across` each spread over a vector. A three-channel pixel is loaded with the next one's
// first channel, left unused. Inlined into each variant of FilterAcross.
template <int WC>
[[gnu::always_inline]] inline void FilterRow(const float* line, const Axis& across, const Float4* spread,
                                             Float4* out) {
    for (size_t c = 0; c < across.count.size(); ++c) {
        const Float4* wt = &spread[c * across.stride];
        const float* px = line + size_t(across.first[c]) * WC;
        // Four sums side by side, so that the additions need not wait for one another.
        Float4 acc[4] = {};
        const int n = across.count[c];
        int t = 0;
        for (; t + 4 <= n; t += 4, px += 4 * WC)
            for (int k = 0; k < 4; ++k) acc[k] += wt[t + k] * Load(px + k * WC);
        for (; t < n; ++t, px += WC) acc[0] += wt[t] * Load(px);
        out[c] = (acc[0] + acc[1]) + (acc[2] + acc[3]);
    }
}

// FilterRow for pixels of `wc` channels (the variants cannot be templates).
PICTAVO_VECTOR_CLONES void FilterAcross(const float* line, int wc, const Axis& across, const Float4* spread,
                                        Float4* out) {
    if (wc == 3)
        FilterRow<3>(line, across, spread, out);
    else
        FilterRow<4>(line, across, spread, out);
}

// Adds (or, for the first pair, sets) the weighted sum of two rows of n values to `sum`: a
// plain loop the compiler turns into vector code; two rows at a time halve the passes over the
// sums.
PICTAVO_VECTOR_CLONES void AddRows(bool add, const float* a, float wa, const float* b, float wb, size_t n,
                                   float* sum) {
    for (size_t i = 0; i < n; ++i) sum[i] = (add ? sum[i] : 0.0f) + (wa * a[i] + wb * b[i]);
}

}  // namespace

// The vertical pass runs first: each intermediate row is made once, from its source rows as they
// come, into a ring as wide as the intermediate; each output row is the weighted sum of the
// ring's rows it needs, which follow on from the previous output row's, filtered across. So every
// source pixel is read once, the costly gathering pass across runs once per output row rather
// than once per source row, and what is kept besides the rows given scales with the output,
// however wide or tall the source claims to be.
struct ScaledDrawing::Plan {
    Plan(int sourceWidth, int wc, const Axis& acrossAxis, const Axis& downAxis)
        : sourceWidth(sourceWidth), wc(wc), across(acrossAxis), down(downAxis),
          width(size_t(across.size) * wc), ring(*std::max_element(down.count.begin(), down.count.end())),
          chunk(size_t(kChunk) * wc + 1), rows(size_t(ring) * width), line(width + 1),
          filtered(across.count.size()), spread(across.weights.size()) {
        for (size_t i = 0; i < spread.size(); ++i) spread[i] = Float4{} + across.weights[i];
    }

    float* RingRow(int made) { return &rows[size_t(made % ring) * width]; }

    template <int WC>
    void MakeRow(int made, const uint8_t* source, int count) {
        AverageBlock<WC>(source, count, sourceWidth, across, chunk.data(), RingRow(made));
    }

    // Output row r of the part drawn, from its intermediate rows, onto `out`.
    template <int WC>
    void PutRow(size_t r, uint8_t* out, int tc) {
        const int first = down.first[r];
        const float* wt = &down.weights[r * down.stride];
        // An odd last row goes with itself at no weight.
        for (int t = 0; t < down.count[r]; t += 2) {
            const bool pair = t + 1 < down.count[r];
            AddRows(t > 0, RingRow(first + t), wt[t], RingRow(first + (pair ? t + 1 : t)),
                    pair ? wt[t + 1] : 0.0f, width, line.data());
        }
        FilterAcross(line.data(), WC, across, spread.data(), filtered.data());
        for (const Float4& v : filtered) {
            Put<WC>(v, tc, out);
            out += tc;
        }
    }

    const int sourceWidth;
    const int wc;
    const Axis across, down;
    const size_t width;  // floats in an intermediate row
    const int ring;
    std::vector<float> chunk, rows;
    std::vector<float> line;  // room for the last pixel's load of four
    std::vector<Float4> filtered, spread;
    int col0 = 0, row0 = 0;
    int next = 0;     // the source row that comes next
    size_t done = 0;  // output rows put
    // The rows of a block begun in an earlier call, until the block is whole.
    std::vector<uint8_t> pending;
    int pendingRows = 0;
};

ScaledDrawing::ScaledDrawing(Raster& target, int x, int y, int width, int height)
    : target(target), x(x), y(y), width(width), height(height) {}

ScaledDrawing::~ScaledDrawing() = default;

Status ScaledDrawing::Begin(int sourceWidth, int sourceHeight, int channels) {
    plan.reset();
    rowBytes = size_t(std::max(sourceWidth, 0)) * size_t(channels);
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return Ok;
    // The part of the scaled picture that lands inside the target, worked out in 64 bits
    // since a placement near the ends of int overflows in 32; it lies within width by height.
    const int64_t left = x, top = y;
    const int col0 = int(std::clamp<int64_t>(-left, 0, width));
    const int col1 = int(std::clamp<int64_t>(target.width - left, 0, width));
    const int row0 = int(std::clamp<int64_t>(-top, 0, height));
    const int row1 = int(std::clamp<int64_t>(target.height - top, 0, height));
    if (col0 >= col1 || row0 >= row1) return Ok;
    plan =
        std::make_unique<Plan>(sourceWidth, channels == 4 ? 4 : 3, MakeAxis(sourceWidth, width, col0, col1),
                               MakeAxis(sourceHeight, height, row0, row1));
    plan->col0 = col0;
    plan->row0 = row0;
    return Ok;
}

uint8_t* ScaledDrawing::Rows(int count) {
    if (band.size() < rowBytes * size_t(count)) band.resize(rowBytes * size_t(count));
    return band.data();
}

Status ScaledDrawing::Take(int count) {
    Add(band.data(), count);
    return Ok;
}

void ScaledDrawing::Add(const uint8_t* source, int count) {
    if (!plan) return;
    Plan& p = *plan;
    const Axis& down = p.down;
    while (count > 0 && p.done < down.count.size()) {
        const int made = p.next / down.box;
        const int end = down.End(made);
        const int take = std::min(count, end - p.next);
        // Rows above the first an output row still needs are never wanted again.
        const bool wanted = made >= down.first[p.done];
        if (wanted && p.pendingRows == 0 && take == end - p.next) {
            p.wc == 3 ? p.MakeRow<3>(made, source, take) : p.MakeRow<4>(made, source, take);
        } else if (wanted) {
            p.pending.resize(rowBytes * size_t(down.box));
            std::copy_n(source, rowBytes * size_t(take), &p.pending[rowBytes * size_t(p.pendingRows)]);
            p.pendingRows += take;
            if (p.next + take == end) {
                p.wc == 3 ? p.MakeRow<3>(made, p.pending.data(), p.pendingRows)
                          : p.MakeRow<4>(made, p.pending.data(), p.pendingRows);
                p.pendingRows = 0;
            }
        }
        p.next += take;
        source += rowBytes * size_t(take);
        count -= take;
        if (!wanted || p.next < end) continue;
        for (; p.done < down.count.size() && down.first[p.done] + down.count[p.done] <= made + 1; ++p.done) {
            uint8_t* out =
                &target.pixels[(size_t(y + p.row0 + int(p.done)) * target.width + size_t(x + p.col0)) *
                               target.channels];
            p.wc == 3 ? p.PutRow<3>(p.done, out, target.channels) : p.PutRow<4>(p.done, out, target.channels);
        }
    }
}

void DrawScaled(const Raster& source, Raster& target, int x, int y, int width, int height) {
    ScaledDrawing drawing(target, x, y, width, height);
    drawing.Begin(source.width, source.height, source.channels);
    drawing.Add(source.pixels.data(), source.height);
}

}  // namespace imaging
