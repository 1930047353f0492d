#pragma once
#include "worker/imaging/Codec.h"

namespace imaging {

// True for the EXIF orientations 5 to 8, whose displayed picture swaps width and height.
bool SwapsAxes(int orientation);

// The raster turned from its stored orientation into the one it is meant to be seen in.
Raster ApplyOrientation(Raster stored, int orientation);

}  // namespace imaging
