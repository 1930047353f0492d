#pragma once
// Shrinking on load for the codecs that cannot decode at a reduced scale: a large picture
// wanted small is averaged in blocks as its rows arrive, so that neither its full raster nor
// the resampler's pass over it is ever paid for.
#include <cstdint>
#include <vector>

#include "worker/imaging/Codec.h"

namespace imaging {

// Pictures whose full raster would take more than this are shrunk while they decode.
constexpr uint64_t kShrinkAbove = uint64_t{64} << 20;

struct ShrinkFactors {
    int across = 1;
    int down = 1;
    bool Any() const { return across > 1 || down > 1; }
};

// The largest block a width by height picture can be averaged in when it is wanted at minWidth
// by minHeight: never so large that the result is less than twice the size wanted (the margin
// the resampler needs to filter).
ShrinkFactors ShrinkFactorsTo(int width, int height, int minWidth, int minHeight);
// The same for a picture of that many channels shrunk while it decodes: 1 by 1 for one that is
// not large.
ShrinkFactors ShrinkFactorsFor(int width, int height, int channels, int minWidth, int minHeight);

// One side of a picture shrunk by a factor: the last block may be narrower.
inline int ShrunkSide(int side, int factor) { return (side + factor - 1) / factor; }

// The raster a width by height picture shrinks into by the factors.
inline Status NewShrunkRaster(int width, int height, int channels, ShrinkFactors factors, Raster& out) {
    return NewRaster(ShrunkSide(width, factors.across), ShrunkSide(height, factors.down), channels, out);
}

// The mean of a block at `target` from its sums over `count` pixels: with alpha (four
// channels) the colours' sums are weighted by it.
void WriteBlockMean(const uint64_t* sum, uint64_t count, int channels, uint8_t* target);

// Averages blocks of the source, top row first, into `out` (already of the shrunk size); with
// alpha, colours are weighted by it.
class Shrinker {
public:
    // Throws std::bad_alloc when its buffers cannot be had.
    Shrinker(ShrinkFactors factors, int sourceWidth, Raster& out);

    // The buffer the next source row is decoded into, sourceWidth pixels of out's channels.
    uint8_t* Row() { return row.data(); }
    // Adds the row in Row(); each `down` rows make one row of `out`. Only its pixels from
    // `first` on, `count` of them, are read: the others count as zero (transparent black).
    void AddRow(int first, int count);
    void AddRow() { AddRow(0, sourceWidth); }
    // Writes the block row begun, if any, and gives how many rows of `out` are done.
    int Finish();

private:
    void Flush();

    ShrinkFactors factors;
    int sourceWidth;
    Raster& out;
    std::vector<uint8_t> row;
    std::vector<uint64_t> sums;
    int rowsInBand = 0;
    int done = 0;
};

}  // namespace imaging
