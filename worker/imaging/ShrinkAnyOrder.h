#pragma once
// Shrinking on load for pictures whose pixels do not come top row first: the passes of an
// interlaced PNG, a BMP stored bottom-up. Block sums do not depend on the order they are
// added in, so each pixel goes into its block as it comes.
#include <cstdint>
#include <vector>

#include "worker/imaging/Codec.h"
#include "worker/imaging/Shrink.h"

namespace imaging {

class AnyOrderShrinker {
public:
    // Sums for every pixel of `out` (already of the shrunk size), held against the budget;
    // throws std::bad_alloc when they do not fit.
    AnyOrderShrinker(ShrinkFactors factors, int sourceWidth, Raster& out);

    // The buffer the next pixels are decoded into, up to sourceWidth of out's channels.
    uint8_t* Row() { return row.data(); }
    // Adds the first `count` pixels of Row(), which stand in source row `y` at columns
    // firstX, firstX + stepX, and so on.
    void AddPixels(int y, int firstX, int stepX, int count);

    // Writes `out`: each pixel the mean of the pixels of its block that came (with alpha,
    // colours weighted by it). A block none came to takes the block that holds its source
    // block's corner on the `coarse` grid (the first pass of an interlaced picture) or, where
    // none came to that either, the grey of missing data.
    void Finish(int coarse = 1);

private:
    ShrinkFactors factors;
    Raster& out;
    HeldBytes row;
    std::vector<uint64_t, BudgetAllocator<uint64_t>> sums;  // out's channels a pixel
    std::vector<uint32_t, BudgetAllocator<uint32_t>> counts;
};

}  // namespace imaging
