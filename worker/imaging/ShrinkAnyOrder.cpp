#include "worker/imaging/ShrinkAnyOrder.h"

#include <algorithm>

namespace imaging {

AnyOrderShrinker::AnyOrderShrinker(ShrinkFactors factors, int sourceWidth, Raster& out)
    : factors(factors), out(out), row(size_t(sourceWidth) * out.channels), sums(out.pixels.size()),
      counts(size_t(out.width) * out.height) {}

void AnyOrderShrinker::AddPixels(int y, int firstX, int stepX, int count) {
    const int ch = out.channels;
    const uint8_t* pixels = row.data();
    const size_t band = size_t(y / factors.down) * out.width;
    for (int i = 0, x = firstX; i < count; ++i, x += stepX, pixels += ch) {
        const size_t block = band + size_t(x / factors.across);
        uint64_t* sum = &sums[block * ch];
        ++counts[block];
        if (ch == 3) {
            sum[0] += pixels[0];
            sum[1] += pixels[1];
            sum[2] += pixels[2];
        } else {
            const uint32_t a = pixels[3];
            sum[0] += pixels[0] * a;
            sum[1] += pixels[1] * a;
            sum[2] += pixels[2] * a;
            sum[3] += a;
        }
    }
}

void AnyOrderShrinker::Finish(int coarse) {
    const int ch = out.channels;
    for (size_t block = 0; block < counts.size(); ++block)
        if (counts[block] > 0) WriteBlockMean(&sums[block * ch], counts[block], ch, &out.pixels[block * ch]);
    for (int by = 0; by < out.height; ++by) {
        for (int bx = 0; bx < out.width; ++bx) {
            const size_t block = size_t(by) * out.width + bx;
            if (counts[block] > 0) continue;
            const int x = bx * factors.across / coarse * coarse, y = by * factors.down / coarse * coarse;
            const size_t from = size_t(y / factors.down) * out.width + size_t(x / factors.across);
            if (counts[from] > 0)
                std::copy_n(&out.pixels[from * ch], ch, &out.pixels[block * ch]);
            else
                PaintMissing(&out.pixels[block * ch], 1, ch);
        }
    }
}

}  // namespace imaging
