#include "worker/imaging/Shrink.h"

#include <algorithm>

namespace imaging {

ShrinkFactors ShrinkFactorsTo(int width, int height, int minWidth, int minHeight) {
    return {std::max(1, width / (2 * std::max(minWidth, 1))),
            std::max(1, height / (2 * std::max(minHeight, 1)))};
}

ShrinkFactors ShrinkFactorsFor(int width, int height, int channels, int minWidth, int minHeight) {
    if (uint64_t(width) * uint64_t(height) * uint64_t(channels) <= kShrinkAbove) return {};
    return ShrinkFactorsTo(width, height, minWidth, minHeight);
}

Shrinker::Shrinker(ShrinkFactors factors, int sourceWidth, Raster& out)
    : factors(factors), sourceWidth(sourceWidth), out(out), row(size_t(sourceWidth) * out.channels),
      sums(size_t(out.width) * out.channels) {}

void Shrinker::AddRow(int first, int count) {
    const int ch = out.channels;
    const uint8_t* p = row.data() + size_t(first) * ch;
    const int stop = first + count;
    for (int x = first; x < stop;) {
        const int block = x / factors.across;
        uint64_t* sum = &sums[size_t(block) * ch];
        const int end = std::min(stop, (block + 1) * factors.across);
        uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        if (ch == 3) {
            for (; x < end; ++x, p += 3) s0 += p[0], s1 += p[1], s2 += p[2];
        } else {
            for (; x < end; ++x, p += 4) {
                s0 += uint32_t(p[0]) * p[3];
                s1 += uint32_t(p[1]) * p[3];
                s2 += uint32_t(p[2]) * p[3];
                s3 += p[3];
            }
            sum[3] += s3;
        }
        sum[0] += s0;
        sum[1] += s1;
        sum[2] += s2;
    }
    if (++rowsInBand == factors.down) Flush();
}

void WriteBlockMean(const uint64_t* sum, uint64_t count, int channels, uint8_t* target) {
    if (channels == 3) {
        for (int c = 0; c < 3; ++c) target[c] = uint8_t((sum[c] + count / 2) / count);
        return;
    }
    const uint64_t alpha = sum[3];
    for (int c = 0; c < 3; ++c) target[c] = alpha ? uint8_t((sum[c] + alpha / 2) / alpha) : 0;
    target[3] = uint8_t((alpha + count / 2) / count);
}

void Shrinker::Flush() {
    const int ch = out.channels;
    uint8_t* target = out.pixels.data() + size_t(done) * out.width * ch;
    for (int b = 0; b < out.width; ++b, target += ch) {
        uint64_t* sum = &sums[size_t(b) * ch];
        const uint64_t across = uint64_t(std::min(factors.across, sourceWidth - b * factors.across));
        WriteBlockMean(sum, across * uint64_t(rowsInBand), ch, target);
    }
    std::fill(sums.begin(), sums.end(), 0);
    rowsInBand = 0;
    ++done;
}

int Shrinker::Finish() {
    if (rowsInBand > 0 && done < out.height) Flush();
    return done;
}

}  // namespace imaging
