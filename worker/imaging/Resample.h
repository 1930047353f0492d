#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "worker/imaging/Codec.h"

namespace imaging {

// Draws a picture scaled to width by height with its top-left corner at (x, y) over `target`,
// clipped to the target, from the picture's rows as they come, top row first: a decoder can
// hand them over as it decodes, and the picture is never held whole. The rows are those of the
// picture as stored, which its EXIF orientation turns to be seen width by height. The filter is
// Lanczos-3, widened by the reduction so that it averages every source pixel instead of
// aliasing; a reduction by six or more first averages blocks of source pixels down to three to
// six times the output, but never below 1000 pixels a side. It works on alpha-premultiplied
// values in the pictures' own (sRGB) encoding and composites "over" what the target holds.
// Besides the rows given it keeps memory in proportion to the output (or to those 1000 pixels),
// and reads each source pixel once.
class ScaledDrawing : public RowSink {
public:
    ScaledDrawing(Raster& target, int x, int y, int width, int height, int orientation = 1);
    ~ScaledDrawing() override;
    ScaledDrawing(const ScaledDrawing&) = delete;
    ScaledDrawing& operator=(const ScaledDrawing&) = delete;

    // These throw std::bad_alloc when its buffers cannot be had.
    Status Begin(int width, int height, int channels) override;
    // Planes are filtered as they are and only the output turned into RGB: a JPEG's YCbCr
    // then never goes through RGB at the decoded size.
    bool TakesPlanes() const override { return true; }
    Status BeginPlanes(int width, int height, PlaneColour colour, size_t stride) override;
    uint8_t* Rows(int count) override;
    Status Take(int count) override;

    // The next `count` rows of the source, tightly packed.
    void Add(const uint8_t* rows, int count);
    // The rows `decoded`, a drawing of the same picture, took last: the first `count` of them.
    void AddTaken(const ScaledDrawing& decoded, int count);

private:
    struct Plan;

    Status Prepare(int sourceWidth, int sourceHeight, int channels, int planes, PlaneColour colour);
    // The next `count` rows, plane p's (if they come as planes) from p * planeBytes on.
    void AddRows(const uint8_t* rows, size_t planeBytes, int count);

    Raster& target;
    const int x, y, width, height, orientation;
    std::unique_ptr<Plan> plan;  // none when nothing lands inside the target
    size_t rowBytes = 0;         // of a source row (of a plane's, when they come as planes)
    int planes = 0;              // none when the rows come as pixels
    std::vector<uint8_t> band;
    int bandRows = 0;  // rows of each plane in the band
};

// Several drawings of one picture from one decode: its rows are decoded into the first
// drawing's room, and each of the others draws from there too.
class DrawingsOfOneDecode : public RowSink {
public:
    explicit DrawingsOfOneDecode(std::vector<ScaledDrawing*> drawings) : drawings(std::move(drawings)) {}

    Status Begin(int width, int height, int channels) override;
    bool TakesPlanes() const override { return true; }
    Status BeginPlanes(int width, int height, PlaneColour colour, size_t stride) override;
    uint8_t* Rows(int count) override { return drawings.front()->Rows(count); }
    Status Take(int count) override;

private:
    std::vector<ScaledDrawing*> drawings;  // one at least
};

// The whole of `source` through a ScaledDrawing.
void DrawScaled(const Raster& source, Raster& target, int x, int y, int width, int height);

}  // namespace imaging
