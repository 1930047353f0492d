#pragma once
#include "worker/imaging/Codec.h"

namespace imaging {

// Draws the whole of `source` scaled to width by height with its top-left corner at (x, y)
// over `target`, clipped to the target. The filter is Lanczos-3, widened by the reduction so
// that it averages every source pixel instead of aliasing; a reduction by six or more first
// averages blocks of source pixels down to three to six times the output. It works on
// alpha-premultiplied values in the pictures' own (sRGB) encoding and composites "over" what
// the target holds. Besides the source it keeps memory in proportion to the output, and reads
// each source pixel once.
void DrawScaled(const Raster& source, Raster& target, int x, int y, int width, int height);

}  // namespace imaging
