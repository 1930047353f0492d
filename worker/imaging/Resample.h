#pragma once
#include "worker/imaging/Codec.h"

namespace imaging {

// Draws the whole of `source` scaled to width by height with its top-left corner at (x, y)
// over `target`, clipped to the target. The filter is a triangle whose support widens with
// the reduction, so large reductions average every source pixel instead of aliasing; it
// works on alpha-premultiplied values and composites "over" what the target holds.
void DrawScaled(const Raster& source, Raster& target, int x, int y, int width, int height);

}  // namespace imaging
