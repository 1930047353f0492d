#include "worker/imaging/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/CpuFeatures.h"
#include "worker/imaging/Orientation.h"

namespace imaging {
namespace {

// Lanczos-3: of the kernels tried on photographs it comes closest to the full-size picture
// filtered ideally, keeps edges sharp and rings less than a sharpened kernel.
constexpr double kRadius = 3;

// The kernel sinc(x) sinc(x / 3) at x0, x0 + dx, ... into `out` (count of them). With a = pi x / 3
// it is sin 3a sin a / 3a^2, and sin 3a = 3 sin a - 4 sin^3 a; the sine of each next a comes from
// the last by a rotation, so a row of taps takes one sine and cosine, not one each.
void KernelAt(double x0, double dx, int count, double* out) {
    const double step = M_PI * dx / kRadius, cosStep = std::cos(step), sinStep = std::sin(step);
    double s = std::sin(M_PI * x0 / kRadius), c = std::cos(M_PI * x0 / kRadius);
    for (int i = 0; i < count; ++i) {
        const double a = M_PI * (x0 + i * dx) / kRadius;
        out[i] = std::abs(a) < 1e-9 ? 1
            : std::abs(a) >= M_PI   ? 0
                                    : s * (3 - 4 * s * s) * s / (a * a * kRadius);
        const double next = s * cosStep + c * sinStep;
        c = c * cosStep - s * sinStep;
        s = next;
    }
}

// A reduction by twice this or more first averages whole blocks of source pixels, leaving the
// kernel three to six of them an output pixel, but never fewer than kLeastIntermediate of them
// in all. The kernel's taps and the line they are read from then scale with the output, not
// with the source, and a large reduction costs little more than reading the source. Less room
// for the kernel softens fine detail and lets a block average's false stripes through; more
// makes a large reduction of a picture without DCT scaling (PNG, BMP) slower than decoding it.
constexpr double kKernelReduction = 3;
// A small output (a thumbnail) gets the kernel over this many pixels across and down: its work
// grows with the output's pixels times the span of each, so a 100 x 74 thumbnail affords about
// fifteen times a display copy's span. A zone plate's thumbnail then shows no false rings
// (49.8 dB against the ideal before, 68.9 dB now), at 3 ms more on a 12 MP BMP.
constexpr double kLeastIntermediate = 1000;

// Values of one channel filtered at once: a vector register's worth on AVX2.
constexpr int kLanes = 8;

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
    axis.box = std::max(1, int(std::min(reduction / kKernelReduction, in / kLeastIntermediate)));
    axis.size = int((int64_t(in) + axis.box - 1) / axis.box);
    const double scale = reduction / axis.box;  // intermediate pixels per output pixel
    const double support = kRadius * std::max(1.0, scale);
    const double step = 1 / std::max(1.0, scale);
    // Whole vectors of weights, the last padded with zeros, so that every position is filtered alike.
    axis.stride = (int(std::ceil(support * 2)) + kLanes) / kLanes * kLanes;
    const int n = end - begin;
    axis.first.resize(n);
    axis.count.resize(n);
    axis.weights.assign(size_t(n) * axis.stride, 0.0f);
    std::vector<double> w(axis.stride);
    // A short last block's average stands for fewer source pixels than the others, nearer the
    // inside than the block grid puts it: weighted as a whole block, the edge of a large
    // reduction comes out shifted.
    const int lastBlock = in - (axis.size - 1) * axis.box;
    const double last = axis.size - 1 - double(axis.box - lastBlock) / (2 * axis.box);
    for (int o = begin; o < end; ++o) {
        const double centre = (o + 0.5) * scale - 0.5;
        // Taps beyond the edges are left out and the rest weighted up to make one.
        const int lo = std::max(0, int(std::floor(centre - support)) + 1);
        const int hi = std::min(axis.size - 1, int(std::ceil(centre + support)) - 1);
        KernelAt((lo - centre) * step, step, hi - lo + 1, w.data());
        if (hi == axis.size - 1) {
            KernelAt((last - centre) * step, 0, 1, &w[hi - lo]);
            w[hi - lo] *= double(lastBlock) / axis.box;
        }
        const double sum = std::accumulate(w.begin(), w.begin() + (hi - lo + 1), 0.0);
        const int k = o - begin;
        axis.first[k] = lo;
        axis.count[k] = hi - lo + 1;
        for (int i = 0; i < axis.count[k]; ++i) axis.weights[size_t(k) * axis.stride + i] = float(w[i] / sum);
    }
    return axis;
}

// A pixel's channels in one vector register; the fourth is unused with three channels.
using Float4 = float __attribute__((vector_size(16)));
// kLanes values of one channel.
using Float8 = float __attribute__((vector_size(kLanes * sizeof(float))));

Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A Float8 goes by reference outside the functions built for AVX: by value it would change their
// calling convention. It is read and written at any float's address, which the compiler does at
// once through a pointer to this type, where a copy of bytes can go by way of the stack.
typedef Float8 LooseFloat8 __attribute__((aligned(alignof(float)), may_alias));
[[gnu::always_inline]] inline void LoadTo(Float8& v, const float* p) {
    v = *reinterpret_cast<const LooseFloat8*>(p);
}
[[gnu::always_inline]] inline void Store(const Float8& v, float* p) {
    *reinterpret_cast<LooseFloat8*>(p) = v;
}

// Sets `sums` to the sums of neighbouring pairs in each half of a and b: a0+a1, a2+a3, b0+b1,
// b2+b3, then a4+a5 ... b6+b7.
[[gnu::always_inline]] inline void AddPairs(const Float8& a, const Float8& b, Float8& sums) {
    sums = __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14) +
        __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
}

// The sum of the lanes of each of a, b, c and d, in that order.
[[gnu::always_inline]] inline Float4 Totals(const Float8& a, const Float8& b, const Float8& c,
                                            const Float8& d) {
    Float8 ab, cd, quarters;
    AddPairs(a, b, ab);
    AddPairs(c, d, cd);
    AddPairs(ab, cd, quarters);
    return __builtin_shufflevector(quarters, quarters, 0, 1, 2, 3) +
        __builtin_shufflevector(quarters, quarters, 4, 5, 6, 7);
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

// The loops that take most of the time (each `nameLoop`, inlined) come in a variant for
// processors with AVX2 and FMA too, `name` choosing by what the C library found at start.
// (GCC's target_clones asks the processor again at every start: a dozen CPUID instructions,
// which a virtual machine's hypervisor may trap at 10 us each, a tenth of a millisecond a run.)
const bool kWideVectors = platform::RunsX86_64V3();
#define PICTAVO_VECTOR_VARIANTS(name)                                                                        \
    template <class... Args>                                                                                 \
    __attribute__((target("arch=x86-64-v3"))) void name##Wide(Args&&... args) {                              \
        name##Loop(std::forward<Args>(args)...);                                                             \
    }                                                                                                        \
    template <class... Args>                                                                                 \
    void name##Narrow(Args&&... args) {                                                                      \
        name##Loop(std::forward<Args>(args)...);                                                             \
    }                                                                                                        \
    template <class... Args>                                                                                 \
    void name(Args&&... args) {                                                                              \
        kWideVectors ? name##Wide(std::forward<Args>(args)...) : name##Narrow(std::forward<Args>(args)...);  \
    }

// An intermediate row is held as one plane of floats per channel, so that the filter across
// multiplies kLanes neighbouring values of a channel by kLanes weights at once. Each plane is
// followed by zeros, which the last taps of the last position read at weight zero.
//
// Sets a row of n three-channel pixels apart into the planes at `r`, `g` and `b`: a plain loop
// that becomes vector code.
[[gnu::always_inline]] inline void SplitColourLoop(const uint8_t* in, size_t n, float* r, float* g,
                                                   float* b) {
    for (size_t i = 0; i < n; ++i) {
        r[i] = in[3 * i];
        g[i] = in[3 * i + 1];
        b[i] = in[3 * i + 2];
    }
}
PICTAVO_VECTOR_VARIANTS(SplitColour)

// SplitColour for pixels with alpha, their colour premultiplied by it.
[[gnu::always_inline]] inline void SplitPremultipliedLoop(const uint8_t* in, size_t n, float* r, float* g,
                                                          float* b, float* a) {
    for (size_t i = 0; i < n; ++i) {
        const float alpha = in[4 * i + 3];
        r[i] = alpha * (1.0f / 255) * in[4 * i];
        g[i] = alpha * (1.0f / 255) * in[4 * i + 1];
        b[i] = alpha * (1.0f / 255) * in[4 * i + 2];
        a[i] = alpha;
    }
}
PICTAVO_VECTOR_VARIANTS(SplitPremultiplied)

// Sets n floats to the values of n bytes (or, with `add`, adds those): a plain loop that becomes
// vector code, which for bytes turned into floats pays most on AVX2.
[[gnu::always_inline]] inline void AddBytesLoop(bool add, const uint8_t* in, size_t n, float* sums) {
    for (size_t i = 0; i < n; ++i) sums[i] = (add ? sums[i] : 0.0f) + float(in[i]);
}
PICTAVO_VECTOR_VARIANTS(AddBytes)

// Source pixels summed at a time by AverageBlock, which keeps their sums in floats.
constexpr int kChunk = 1024;

// Adds one source row of n pixels to `sums` (or, without `add`, sets them to it), pixel by
// pixel, in working form: colour premultiplied by alpha when the source has alpha (WC 4), plain
// colour otherwise (WC 3, or 1 for a plane).
template <int WC>
void AddPixels(bool add, const uint8_t* in, int n, float* sums) {
    if constexpr (WC != 4) {
        AddBytes(add, in, size_t(n) * WC, sums);
    } else {
        for (int i = 0; i < n * 4; i += 4) {
            const float a = in[i + 3];
            for (int k = 0; k < 3; ++k)
                sums[i + k] = (add ? sums[i + k] : 0.0f) + a * (1.0f / 255) * in[i + k];
            sums[i + 3] = (add ? sums[i + 3] : 0.0f) + a;
        }
    }
}

// Sets the planes at `line` (each `plane` floats apart) to one intermediate row: the `count`
// source rows at `rows` (each `width` pixels, `stride` bytes apart) averaged over each block of
// `across`. The rows are summed a chunk at a time, then each chunk's pixels into blocks; `chunk`
// holds kChunk pixels and three floats more.
template <int WC>
void AverageBlock(const uint8_t* rows, int count, int width, size_t stride, const Axis& across, float* chunk,
                  float* line, size_t plane) {
    if (across.box == 1 && count == 1) {
        if constexpr (WC == 1)
            AddBytes(false, rows, size_t(width), line);
        else if constexpr (WC == 3)
            SplitColour(rows, size_t(width), line, line + plane, line + 2 * plane);
        else
            SplitPremultiplied(rows, size_t(width), line, line + plane, line + 2 * plane, line + 3 * plane);
        return;
    }
    // Chunks of whole blocks where a block fits in one, so that each block is summed in one go.
    const int chunkPixels = across.box <= kChunk ? kChunk / across.box * across.box : kChunk;
    const float whole = 1 / (float(count) * float(across.box));  // a whole block's share
    Float4 sum = {};
    int block = 0;
    for (int x0 = 0; x0 < width; x0 += chunkPixels) {
        const int n = std::min(chunkPixels, width - x0);
        for (int row = 0; row < count; ++row)
            AddPixels<WC>(row > 0, &rows[size_t(row) * stride + size_t(x0) * WC], n, chunk);
        for (int i = 0; i < n; ++block) {
            const int end = std::min(n, across.End(block) - x0);
            for (; i < end; ++i) sum += Load(chunk + size_t(i) * WC);
            // A block that goes on into the next chunk is put when it ends there.
            if (x0 + end < across.End(block)) break;
            const int pixels = across.End(block) - across.Begin(block);
            const float scale = pixels == across.box ? whole : 1 / (float(count) * float(pixels));
            for (int k = 0; k < WC; ++k) line[k * plane + size_t(block)] = scale * sum[k];
            sum = Float4{};
        }
    }
}

// Puts one filtered pixel "over" the target pixel at `out` (`tc` channels). The kernel's
// negative lobes can carry a value past the ends of its range, so each is clamped.
template <int WC>
void Put(Float4 v, int tc, uint8_t* out) {
    if constexpr (WC != 4) {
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

// Put for a row of n opaque pixels onto a target without alpha: a plain loop that becomes
// vector code.
[[gnu::always_inline]] inline void PutOpaqueLoop(const float* in, size_t n, uint8_t* out) {
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) out[3 * i + k] = uint8_t(std::clamp(in[4 * i + k] + 0.5f, 0.0f, 255.0f));
}
PICTAVO_VECTOR_VARIANTS(PutOpaque)

// Turns n filtered pixels of JFIF YCbCr (four floats each) into RGB, in place.
[[gnu::always_inline]] inline void YCbCrToRgbLoop(float* px, size_t n) {
    for (size_t i = 0; i < n; ++i, px += 4) {
        const float luma = px[0], cb = px[1] - 128, cr = px[2] - 128;
        px[0] = luma + 1.402f * cr;
        px[1] = luma - 0.344136f * cb - 0.714136f * cr;
        px[2] = luma + 1.772f * cb;
    }
}
PICTAVO_VECTOR_VARIANTS(YCbCrToRgb)

// Turns n filtered grey pixels (four floats each) into RGB, in place.
void GreyToRgb(float* px, size_t n) {
    for (size_t i = 0; i < n; ++i, px += 4) px[1] = px[2] = px[0];
}

// Filters the planes of one intermediate row across into `out`, a pixel per output column.
// Inlined into each variant of FilterAcross.
template <int WC>
[[gnu::always_inline]] inline void FilterRow(const float* line, size_t plane, const Axis& across,
                                             float* out) {
    // Held apart from `across`, which the stores to `out` might otherwise change as far as the
    // compiler knows.
    const size_t n = across.count.size(), stride = size_t(across.stride);
    const int* first = across.first.data();
    const float* wt = across.weights.data();
    for (size_t c = 0; c < n; ++c, wt += stride) {
        const float* px = line + first[c];
        Float8 acc[4] = {};
        for (size_t t = 0; t < stride; t += kLanes) {
            Float8 w, v;
            LoadTo(w, wt + t);
            for (int k = 0; k < WC; ++k) {
                LoadTo(v, px + k * plane + t);
                acc[k] += w * v;
            }
        }
        const Float4 total = Totals(acc[0], acc[1], acc[2], acc[3]);
        std::memcpy(out + 4 * c, &total, sizeof total);
    }
}

// FilterRow for pixels of `wc` channels.
[[gnu::always_inline]] inline void FilterAcrossLoop(const float* line, int wc, size_t plane,
                                                    const Axis& across, float* out) {
    if (wc == 1)
        FilterRow<1>(line, plane, across, out);
    else if (wc == 3)
        FilterRow<3>(line, plane, across, out);
    else
        FilterRow<4>(line, plane, across, out);
}
PICTAVO_VECTOR_VARIANTS(FilterAcross)

// Values summed down at a time by SumRows, kept in registers over all the rows.
constexpr int kColumns = 8 * kLanes;

// Sets `sum` to the weighted sum of `count` rows of n values (a multiple of kColumns), a block
// of columns at a time through every row, so that each sum is stored once.
[[gnu::always_inline]] inline void SumRowsLoop(const float* const* rows, const float* weights, int count,
                                               size_t n, float* sum) {
    for (size_t i = 0; i < n; i += kColumns) {
        Float8 acc[kColumns / kLanes] = {};
        for (int t = 0; t < count; ++t)
            for (int k = 0; k < kColumns / kLanes; ++k) {
                Float8 v;
                LoadTo(v, rows[t] + i + k * kLanes);
                acc[k] += weights[t] * v;
            }
        for (int k = 0; k < kColumns / kLanes; ++k) Store(acc[k], sum + i + k * kLanes);
    }
}
PICTAVO_VECTOR_VARIANTS(SumRows)

}  // namespace

// The vertical pass runs first: each intermediate row is made once, from its source rows as they
// come, into a ring as wide as the intermediate; each output row is the weighted sum of the
// ring's rows it needs, which follow on from the previous output row's, filtered across. So every
// source pixel is read once, the costly gathering pass across runs once per output row rather
// than once per source row, and what is kept besides the rows given scales with the output,
// however wide or tall the source claims to be.
struct ScaledDrawing::Plan {
    Plan(int sourceWidth, size_t rowBytes, int wc, int planes, PlaneColour colour, const Axis& acrossAxis,
         const Axis& downAxis)
        : sourceWidth(sourceWidth), rowBytes(rowBytes), wc(wc), planes(planes), colour(colour),
          across(acrossAxis), down(downAxis),
          plane(size_t(across.size + across.stride + kColumns - 1) / kColumns * kColumns), width(plane * wc),
          ring(*std::max_element(down.count.begin(), down.count.end())), chunk(size_t(kChunk) * wc + 3),
          rows(size_t(ring) * width), line(width), sources(ring), filtered(4 * across.count.size()) {}

    float* RingRow(int made) { return &rows[size_t(made % ring) * width]; }

    // Intermediate row `made` from `count` source rows, plane p's (if they come as planes) from
    // p * planeBytes on.
    void MakeRow(int made, const uint8_t* source, size_t planeBytes, int count) {
        float* row = RingRow(made);
        if (planes == 0 && wc == 3)
            AverageBlock<3>(source, count, sourceWidth, rowBytes, across, chunk.data(), row, plane);
        else if (planes == 0)
            AverageBlock<4>(source, count, sourceWidth, rowBytes, across, chunk.data(), row, plane);
        for (int p = 0; p < planes; ++p)
            AverageBlock<1>(source + size_t(p) * planeBytes, count, sourceWidth, rowBytes, across,
                            chunk.data(), row + size_t(p) * plane, plane);
    }

    // Output row r of the part drawn, from its intermediate rows, onto the target pixels from
    // `out` on, `step` bytes apart (one pixel, or a row for a turned picture, either way).
    template <int WC>
    void PutRow(size_t r, uint8_t* out, ptrdiff_t step, int tc) {
        for (int t = 0; t < down.count[r]; ++t) sources[t] = RingRow(down.first[r] + t);
        SumRows(sources.data(), &down.weights[r * down.stride], down.count[r], width, line.data());
        FilterAcross(line.data(), WC, plane, across, filtered.data());
        if (planes > 0 && colour == PlaneColour::YCbCr) YCbCrToRgb(filtered.data(), across.count.size());
        if (planes > 0 && colour == PlaneColour::Grey) GreyToRgb(filtered.data(), across.count.size());
        if (WC != 4 && tc == 3 && step == 3) return PutOpaque(filtered.data(), across.count.size(), out);
        for (size_t c = 0; c < across.count.size(); ++c, out += step)
            Put<WC>(Load(&filtered[4 * c]), tc, out);
    }

    const int sourceWidth;
    const size_t rowBytes;  // from one source row (of a plane) to the next
    const int wc;           // channels worked on: 3 or 4 from pixels, as many as the planes
    const int planes;       // none when the rows come as pixels
    const PlaneColour colour;
    const Axis across, down;
    const size_t plane;  // floats from one channel's plane to the next, its zeros included
    const size_t width;  // floats in an intermediate row
    const int ring;
    std::vector<float> chunk;
    // The ring's rows, the largest buffer, from the job's budget.
    std::vector<float, BudgetAllocator<float>> rows;
    std::vector<float> line;
    std::vector<const float*> sources;  // the ring rows of the output row being made
    std::vector<float> filtered;        // four floats a pixel filtered
    // Where output pixel (u0, v0 + r) of the picture as stored lands on the target, and how
    // far apart in bytes its row's next pixels land.
    uint8_t* rowStart = nullptr;
    ptrdiff_t rowStep = 0, step = 0;
    int next = 0;     // the source row that comes next
    size_t done = 0;  // output rows put
    // The rows of a block begun in an earlier call, until the block is whole.
    std::vector<uint8_t> pending;
    int pendingRows = 0;
};

ScaledDrawing::ScaledDrawing(Raster& target, int x, int y, int width, int height, int orientation)
    : target(target), x(x), y(y), width(width), height(height), orientation(orientation) {}

ScaledDrawing::~ScaledDrawing() = default;

Status ScaledDrawing::Begin(int sourceWidth, int sourceHeight, int channels) {
    rowBytes = size_t(std::max(sourceWidth, 0)) * size_t(channels);
    planes = 0;
    return Prepare(sourceWidth, sourceHeight, channels == 4 ? 4 : 3, 0, PlaneColour::Rgb);
}

Status ScaledDrawing::BeginPlanes(int sourceWidth, int sourceHeight, PlaneColour colour, size_t stride) {
    if (stride < size_t(std::max(sourceWidth, 0))) return InvalidParameter;
    rowBytes = stride;
    planes = colour == PlaneColour::Grey ? 1 : 3;
    return Prepare(sourceWidth, sourceHeight, planes, planes, colour);
}

Status ScaledDrawing::Prepare(int sourceWidth, int sourceHeight, int wc, int planeCount, PlaneColour colour) {
    plan.reset();
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return Ok;
    // The part of the scaled picture that lands inside the target, worked out in 64 bits
    // since a placement near the ends of int overflows in 32; it lies within width by height.
    const int64_t left = x, top = y;
    const int col0 = int(std::clamp<int64_t>(-left, 0, width));
    const int col1 = int(std::clamp<int64_t>(target.width - left, 0, width));
    const int row0 = int(std::clamp<int64_t>(-top, 0, height));
    const int row1 = int(std::clamp<int64_t>(target.height - top, 0, height));
    if (col0 >= col1 || row0 >= row1) return Ok;
    // The picture is scaled as stored and each pixel put where its orientation turns it: a
    // stored row is a target row or column, either way round. Scaling and turning commute, the
    // sampling being symmetric about the centre.
    const bool swap = SwapsAxes(orientation);
    const bool mirrorU = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool mirrorV = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
    const int storedWidth = swap ? height : width, storedHeight = swap ? width : height;
    // The stored output's columns u0..u1 and rows v0..v1 that land inside the target.
    const int du0 = swap ? row0 : col0, du1 = swap ? row1 : col1;
    const int dv0 = swap ? col0 : row0, dv1 = swap ? col1 : row1;
    const int u0 = mirrorU ? storedWidth - du1 : du0, u1 = mirrorU ? storedWidth - du0 : du1;
    const int v0 = mirrorV ? storedHeight - dv1 : dv0, v1 = mirrorV ? storedHeight - dv0 : dv1;
    plan = std::make_unique<Plan>(sourceWidth, rowBytes, wc, planeCount, colour,
                                  MakeAxis(sourceWidth, storedWidth, u0, u1),
                                  MakeAxis(sourceHeight, storedHeight, v0, v1));
    // Target pixel and row steps in bytes, then where stored output pixel (u0, v0) lands.
    const ptrdiff_t pixel = target.channels, line = ptrdiff_t(target.width) * target.channels;
    const ptrdiff_t alongU = (mirrorU ? -1 : 1) * (swap ? line : pixel);
    const ptrdiff_t alongV = (mirrorV ? -1 : 1) * (swap ? pixel : line);
    const int du = mirrorU ? storedWidth - 1 - u0 : u0, dv = mirrorV ? storedHeight - 1 - v0 : v0;
    const int dx = swap ? dv : du, dy = swap ? du : dv;
    plan->rowStart = &target.pixels[(size_t(y + dy) * target.width + size_t(x + dx)) * target.channels];
    plan->step = alongU;
    plan->rowStep = alongV;
    return Ok;
}

uint8_t* ScaledDrawing::Rows(int count) {
    const size_t bytes = rowBytes * size_t(count) * size_t(std::max(planes, 1));
    if (band.size() < bytes) band.resize(bytes);
    bandRows = count;
    return band.data();
}

Status ScaledDrawing::Take(int count) {
    AddRows(band.data(), rowBytes * size_t(bandRows), count);
    return Ok;
}

void ScaledDrawing::Add(const uint8_t* source, int count) { AddRows(source, 0, count); }

void ScaledDrawing::AddTaken(const ScaledDrawing& decoded, int count) {
    AddRows(decoded.band.data(), decoded.rowBytes * size_t(decoded.bandRows), count);
}

Status DrawingsOfOneDecode::Begin(int width, int height, int channels) {
    for (ScaledDrawing* drawing : drawings)
        if (Status status = drawing->Begin(width, height, channels); status != Ok) return status;
    return Ok;
}

Status DrawingsOfOneDecode::BeginPlanes(int width, int height, PlaneColour colour, size_t stride) {
    for (ScaledDrawing* drawing : drawings)
        if (Status status = drawing->BeginPlanes(width, height, colour, stride); status != Ok) return status;
    return Ok;
}

Status DrawingsOfOneDecode::Take(int count) {
    for (size_t i = 1; i < drawings.size(); ++i) drawings[i]->AddTaken(*drawings.front(), count);
    return drawings.front()->Take(count);
}

void ScaledDrawing::AddRows(const uint8_t* source, size_t planeBytes, int count) {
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
            p.MakeRow(made, source, planeBytes, take);
        } else if (wanted) {
            // Each plane's rows of the block, one plane after another.
            const size_t pendingPlane = rowBytes * size_t(down.box);
            p.pending.resize(pendingPlane * size_t(std::max(planes, 1)));
            for (int k = 0; k < std::max(planes, 1); ++k)
                std::copy_n(source + size_t(k) * planeBytes, rowBytes * size_t(take),
                            &p.pending[size_t(k) * pendingPlane + rowBytes * size_t(p.pendingRows)]);
            p.pendingRows += take;
            if (p.next + take == end) {
                p.MakeRow(made, p.pending.data(), pendingPlane, p.pendingRows);
                p.pendingRows = 0;
            }
        }
        p.next += take;
        source += rowBytes * size_t(take);
        count -= take;
        if (!wanted || p.next < end) continue;
        for (; p.done < down.count.size() && down.first[p.done] + down.count[p.done] <= made + 1; ++p.done) {
            uint8_t* out = p.rowStart + ptrdiff_t(p.done) * p.rowStep;
            if (p.wc == 1)
                p.PutRow<1>(p.done, out, p.step, target.channels);
            else if (p.wc == 3)
                p.PutRow<3>(p.done, out, p.step, target.channels);
            else
                p.PutRow<4>(p.done, out, p.step, target.channels);
        }
    }
}

void DrawScaled(const Raster& source, Raster& target, int x, int y, int width, int height) {
    ScaledDrawing drawing(target, x, y, width, height);
    drawing.Begin(source.width, source.height, source.channels);
    drawing.Add(source.pixels.data(), source.height);
}

}  // namespace imaging
