#include "tests/worker/imaging/support/fixture_webp.h"

#include <webp/encode.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace fixture {
namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view name, const std::vector<uint8_t>& payload) {
    out.insert(out.end(), name.begin(), name.end());
    PutLe(out, uint32_t(payload.size()), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2) out.push_back(0);
}

std::vector<uint8_t> ExtendedHeader(uint8_t flags, int width, int height) {
    std::vector<uint8_t> header;
    PutLe(header, flags, 4);
    PutLe(header, width - 1, 3);
    PutLe(header, height - 1, 3);
    return header;
}

// The chunks of a file after its RIFF header, less any VP8X.
std::vector<uint8_t> ImageChunks(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> chunks;
    for (size_t pos = 12; pos + 8 <= file.size();) {
        const uint8_t* p = file.data() + pos + 4;
        const uint32_t size = p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
        const size_t end = pos + 8 + size + (size % 2);
        if (std::memcmp(file.data() + pos, "VP8X", 4) != 0)
            chunks.insert(chunks.end(), file.begin() + pos, file.begin() + end);
        pos = end;
    }
    return chunks;
}

std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    PutLe(out, uint32_t(4 + chunks.size()), 4);
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

}  // namespace

std::vector<uint8_t> MakeWebp(const Picture& picture, bool lossless, bool alpha) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba c = picture.At(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            if (!alpha) pixels.pop_back();
        }
    }
    WebPConfig config;
    WebPPicture input;
    WebPMemoryWriter writer;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&input))
        throw std::runtime_error("libwebp does not match");
    config.lossless = lossless;
    config.quality = 90;
    config.exact = 1;  // keeps the colour under transparent pixels
    input.use_argb = lossless;
    input.width = picture.width;
    input.height = picture.height;
    WebPMemoryWriterInit(&writer);
    input.writer = WebPMemoryWrite;
    input.custom_ptr = &writer;
    const int stride = picture.width * (alpha ? 4 : 3);
    const bool done = (alpha ? WebPPictureImportRGBA(&input, pixels.data(), stride)
                             : WebPPictureImportRGB(&input, pixels.data(), stride)) &&
        WebPEncode(&config, &input);
    std::vector<uint8_t> out(writer.mem, writer.mem + writer.size);
    WebPPictureFree(&input);
    WebPMemoryWriterClear(&writer);
    if (!done) throw std::runtime_error("libwebp could not write the fixture");
    return out;
}

std::vector<uint8_t> WithMetadata(const std::vector<uint8_t>& simple, int width, int height,
                                  const std::vector<uint8_t>& icc, const std::vector<uint8_t>& exif) {
    constexpr uint8_t kIccFlag = 0x20, kExifFlag = 0x08;
    const uint8_t flags = (icc.empty() ? 0 : kIccFlag) | (exif.empty() ? 0 : kExifFlag);
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "VP8X", ExtendedHeader(flags, width, height));
    if (!icc.empty()) PutChunk(chunks, "ICCP", icc);
    const auto image = ImageChunks(simple);
    chunks.insert(chunks.end(), image.begin(), image.end());
    if (!exif.empty()) PutChunk(chunks, "EXIF", exif);
    return Riff(chunks);
}

std::vector<uint8_t> AsAnimation(const std::vector<uint8_t>& file, int canvasWidth, int canvasHeight,
                                 int left, int top, int frameWidth, int frameHeight) {
    constexpr uint8_t kAnimationFlag = 0x02, kAlphaFlag = 0x10;
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "VP8X", ExtendedHeader(kAnimationFlag | kAlphaFlag, canvasWidth, canvasHeight));
    PutChunk(chunks, "ANIM", {0, 0, 0, 0, 0, 0});  // background, loop count
    std::vector<uint8_t> frame;
    PutLe(frame, left / 2, 3);
    PutLe(frame, top / 2, 3);
    PutLe(frame, frameWidth - 1, 3);
    PutLe(frame, frameHeight - 1, 3);
    PutLe(frame, 100, 3);  // duration
    frame.push_back(0);    // blend, keep
    const auto image = ImageChunks(file);
    frame.insert(frame.end(), image.begin(), image.end());
    PutChunk(chunks, "ANMF", frame);
    return Riff(chunks);
}

}  // namespace fixture
