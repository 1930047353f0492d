#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "worker/imaging/Codec.h"

struct jpeg_compress_struct;

namespace imaging {

// Encodes rows of RGB (or RGBA, composited over black) pixels as they come, top row first, as
// a baseline JPEG without metadata, with Huffman tables fitted to the picture when the job's
// memory allows and, from quality 90 on, colour at full resolution (4:4:4; below that 4:2:0).
// Quality runs from 0 to 100; anything else is InvalidParameter.
class JpegEncoder : public RowSink {
public:
    // `setDestination` gives libjpeg's compressor its destination manager.
    JpegEncoder(int32_t quality, std::function<void(jpeg_compress_struct*)> setDestination);
    ~JpegEncoder() override;
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    Status Begin(int width, int height, int channels) override;
    uint8_t* Rows(int count) override;
    Status Take(int count) override;

    // The next `count` rows, tightly packed.
    Status Write(const uint8_t* rows, int count);
    // Writes the end of the file once every row has come.
    Status Finish();

private:
    struct Compressor;

    const int32_t quality;
    const std::function<void(jpeg_compress_struct*)> setDestination;
    std::unique_ptr<Compressor> jpeg;
    int width = 0;
    int channels = 0;
    std::vector<uint8_t> band;
    std::vector<uint8_t> opaque;  // a row of RGBA composited over black
};

// Writes into `file` or `bytes` the JPEG of the rows that `fill` gives the encoder (Begin, then
// every row); a failure of `fill` is the write's.
using JpegFill = std::function<Status(JpegEncoder&)>;
Status WriteJpeg(int32_t quality, std::FILE* file, const JpegFill& fill);
Status WriteJpeg(int32_t quality, std::vector<uint8_t>& bytes, const JpegFill& fill);

// The fill that gives the encoder the whole of `picture`.
JpegFill RasterFill(const Raster& picture);

}  // namespace imaging
