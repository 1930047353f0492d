#pragma once
// The entry point of the metafile renderer, a module of its own that the worker loads only
// when it meets a metafile: the vector and font libraries it links cost every other run about
// 6 ms of loading.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

constexpr const char* kMetafileRendererFile = "pictavo-metafile.so";
constexpr const char* kMetafileRendererSymbol = "pictavo_draw_metafile";

// A picture a metafile holds in the bytes of a picture file (PNG, JPEG, ...), decoded by the
// worker's own codecs: straight-alpha RGBA rows, width by height. Returns a Status.
struct EmbeddedPicture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
using EmbeddedPictureDecoder = int32_t (*)(const uint8_t* bytes, size_t size, EmbeddedPicture& out);

// The records of a metafile (a MetafileFormat) and the rectangle of its drawing that is
// stretched over the pixels: for an EMF in hundredths of a millimetre, for a WMF in points.
struct MetafileJob {
    int32_t format;
    const uint8_t* bytes;
    size_t size;
    double left, top, right, bottom;
    int32_t width, height;
    EmbeddedPictureDecoder decodePicture;
};

// Draws the job into `rgba` (width by height, 4 bytes a pixel, straight alpha, all zero on
// entry); what the metafile leaves undrawn stays transparent. Returns a Status.
using MetafileRenderer = int32_t (*)(const MetafileJob& job, uint8_t* rgba);

}  // namespace imaging
