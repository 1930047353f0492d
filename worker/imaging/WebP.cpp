// WebP through libwebp: lossy, lossless and with alpha; of an animation, the first frame on
// a transparent canvas.
#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/Exif.h"

namespace imaging {
namespace {

constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kFrameHeaderSize = 16;

void AppendLe(HeldBytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

struct Chunk {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The first chunk of that name whose payload lies wholly inside the file.
bool FindChunk(const FileBytes& file, std::string_view name, Chunk& out) {
    const uint64_t end = std::min<uint64_t>(file.size, uint64_t{ReadLe32(file.data + 4)} + 8);
    for (uint64_t pos = kRiffHeaderSize; pos + kChunkHeaderSize <= end;) {
        const uint8_t* chunk = file.data + pos;
        const uint64_t size = ReadLe32(chunk + 4);
        if (pos + kChunkHeaderSize + size > end) return false;
        if (std::memcmp(chunk, name.data(), 4) == 0) {
            out = {chunk + kChunkHeaderSize, size_t(size)};
            return true;
        }
        pos += kChunkHeaderSize + size + (size & 1);
    }
    return false;
}

// The first frame of an animation: where it sits on the canvas and a still file of its own.
struct FirstFrame {
    int left = 0, top = 0, width = 0, height = 0;
    HeldBytes still;  // as large as the frame's data, so it is held against the budget
};

Status ReadFirstFrame(const FileBytes& file, FirstFrame& frame) {
    Chunk anmf;
    if (!FindChunk(file, "ANMF", anmf) || anmf.size <= kFrameHeaderSize) return GenericError;
    frame.left = int(ReadLe24(anmf.data) * 2);
    frame.top = int(ReadLe24(anmf.data + 3) * 2);
    frame.width = int(ReadLe24(anmf.data + 6) + 1);
    frame.height = int(ReadLe24(anmf.data + 9) + 1);
    // The frame's chunks (ALPH, VP8, VP8L) behind an extended header make a still picture.
    const size_t frameData = anmf.size - kFrameHeaderSize;
    constexpr uint8_t kAlphaFlag = 0x10;
    frame.still.reserve(kRiffHeaderSize + kChunkHeaderSize + 10 + frameData);
    const std::string_view riff = "RIFF", webp = "WEBPVP8X";
    frame.still.insert(frame.still.end(), riff.begin(), riff.end());
    AppendLe(frame.still, uint32_t(4 + kChunkHeaderSize + 10 + frameData), 4);
    frame.still.insert(frame.still.end(), webp.begin(), webp.end());
    AppendLe(frame.still, 10, 4);
    AppendLe(frame.still, kAlphaFlag, 4);
    AppendLe(frame.still, frame.width - 1, 3);
    AppendLe(frame.still, frame.height - 1, 3);
    frame.still.insert(frame.still.end(), anmf.data + kFrameHeaderSize, anmf.data + anmf.size);
    return Ok;
}

// libwebp decodes nothing of a lossless picture until an eighth of its chunk has come. Of a
// file cut before that, a copy declares the chunk eight times what is there, which libwebp then
// decodes as far as the data goes; empty when no copy is needed. Throws std::bad_alloc.
HeldBytes LosslessCutShort(const uint8_t* data, size_t size) {
    for (uint64_t pos = kRiffHeaderSize; pos + kChunkHeaderSize <= size;) {
        const uint8_t* chunk = data + pos;
        const uint64_t declared = ReadLe32(chunk + 4);
        if (std::memcmp(chunk, "VP8L", 4) == 0) {
            const uint64_t present = size - pos - kChunkHeaderSize;
            if (present * 8 >= declared) return {};
            HeldBytes copy(data, data + size);
            const uint32_t claimed = uint32_t(present * 8);
            for (int i = 0; i < 4; ++i) copy[pos + 4 + i] = uint8_t(claimed >> (8 * i));
            return copy;
        }
        pos += kChunkHeaderSize + declared + (declared & 1);
    }
    return {};
}

// Writers put the EXIF chunk's TIFF block there with or without the "Exif" prefix.
int OrientationOf(const FileBytes& file) {
    Chunk exif;
    return FindChunk(file, "EXIF", exif) ? ExifOrientation(exif.data, exif.size) : 1;
}

class WebpDecoder final : public Decoder {
public:
    WebpDecoder(std::shared_ptr<const FileBytes> file, const WebPBitstreamFeatures& features)
        : Decoder(std::move(file), features.width, features.height),
          alpha(features.has_alpha || features.has_animation), animated(features.has_animation),
          orientation(OrientationOf(*this->file)) {}

    bool HasAlpha() const override { return alpha; }
    int Orientation() const override { return orientation; }

    Status Decode(int, int, Raster& out) override {
        Raster raster;
        if (Status s = NewRaster(width, height, alpha ? 4 : 3, raster); s != Ok) return s;
        const Status s = animated ? DecodeFirstFrame(raster) : DecodeStill(file->data, file->size, raster);
        if (s != Ok) return s;
        if (Chunk icc; FindChunk(*file, "ICCP", icc)) ConvertToSrgb(icc.data, icc.size, raster);
        out = std::move(raster);
        return Ok;
    }

private:
    // Decoded as the data comes, so that of a file cut off the rows it holds stand, grey below.
    static Status DecodeStill(const uint8_t* data, size_t size, Raster& out) {
        WebPBitstreamFeatures features;
        if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) return GenericError;
        // libwebp takes no allocator. Of what it holds, a lossless picture's pixels (four bytes
        // each) and a lossy one's alpha plane (one byte each) grow with the picture; its other
        // buffers follow the width.
        const uint64_t each = features.format == 2 ? 4 : features.has_alpha ? 1 : 0;
        const HeldMemory library(uint64_t(out.width) * uint64_t(out.height) * each);
        if (!library.held()) return OutOfMemory;
        HeldBytes cutShort;
        try {
            if (features.format == 2) cutShort = LosslessCutShort(data, size);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        if (!cutShort.empty()) data = cutShort.data();
        const int stride = out.width * out.channels;
        std::unique_ptr<WebPIDecoder, void (*)(WebPIDecoder*)> decoder(
            WebPINewRGB(out.channels == 4 ? MODE_RGBA : MODE_RGB, out.pixels.data(), out.pixels.size(),
                        stride),
            WebPIDelete);
        if (!decoder) return OutOfMemory;
        const VP8StatusCode status = WebPIUpdate(decoder.get(), data, size);
        if (status == VP8_STATUS_OK) return Ok;
        int rows = 0;
        if (status != VP8_STATUS_SUSPENDED ||
            !WebPIDecGetRGB(decoder.get(), &rows, nullptr, nullptr, nullptr) || rows <= 0)
            return GenericError;
        return PaintMissingRows(out, rows) ? Ok : GenericError;
    }

    // The canvas around the frame stays transparent; a frame past its edge is clipped.
    Status DecodeFirstFrame(Raster& out) const {
        FirstFrame frame;
        Raster pixels;
        try {
            if (Status s = ReadFirstFrame(*file, frame); s != Ok) return s;
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        if (Status s = CheckDecodedSize(frame.width, frame.height); s != Ok) return s;
        if (Status s = NewRaster(frame.width, frame.height, 4, pixels); s != Ok) return s;
        if (Status s = DecodeStill(frame.still.data(), frame.still.size(), pixels); s != Ok) return s;
        const int visibleWidth = std::min(frame.width, out.width - frame.left);
        const int visibleHeight = std::min(frame.height, out.height - frame.top);
        if (visibleWidth <= 0) return Ok;
        for (int y = 0; y < visibleHeight; ++y) {
            const uint8_t* src = pixels.pixels.data() + size_t(y) * frame.width * 4;
            uint8_t* dst = out.pixels.data() + ((size_t(frame.top) + y) * out.width + frame.left) * 4;
            std::copy_n(src, size_t(visibleWidth) * 4, dst);
        }
        return Ok;
    }

    bool alpha;
    bool animated;
    int orientation;
};

}  // namespace

// Loaded by name (LoadedCodecs.cpp).
extern "C" Status pictavo_open_webp(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsWebp(file->data, file->size)) return UnknownImageFormat;
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(file->data, file->size, &features) != VP8_STATUS_OK) return GenericError;
    if (Status s = CheckDecodedSize(features.width, features.height); s != Ok) return s;
    out = std::make_unique<WebpDecoder>(std::move(file), features);
    return Ok;
}

}  // namespace imaging
