#include "worker/imaging/Orientation.h"

#include <cstring>

namespace imaging {

bool SwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

Raster ApplyOrientation(Raster stored, int orientation) {
    if (orientation < 2 || orientation > 8) return stored;
    const bool swap = SwapsAxes(orientation);
    Raster seen;
    seen.width = swap ? stored.height : stored.width;
    seen.height = swap ? stored.width : stored.height;
    seen.channels = stored.channels;
    seen.pixels.resize(stored.pixels.size());
    const int w = stored.width, h = stored.height, ch = stored.channels;
    const size_t seenStride = size_t(seen.width) * ch;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &stored.pixels[size_t(y) * w * ch];
        for (int x = 0; x < w; ++x) {
            // Where stored pixel (x, y) lands in the displayed picture.
            int sx, sy;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                sy = y;
                break;  // mirrored
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;  // turned half round
            case 4:
                sx = x;
                sy = h - 1 - y;
                break;  // flipped
            case 5:
                sx = y;
                sy = x;
                break;  // transposed
            case 6:
                sx = h - 1 - y;
                sy = x;
                break;  // turned right
            case 7:
                sx = h - 1 - y;
                sy = w - 1 - x;
                break;  // transversed
            default:
                sx = y;
                sy = w - 1 - x;
                break;  // 8: turned left
            }
            std::memcpy(&seen.pixels[size_t(sy) * seenStride + size_t(sx) * ch], row + size_t(x) * ch, ch);
        }
    }
    return seen;
}

}  // namespace imaging
