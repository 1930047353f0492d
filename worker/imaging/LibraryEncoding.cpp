// The library's encoders: one, for JPEG.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/AtomicFile.h"
#include "worker/imaging/ErrorStatus.h"
#include "worker/imaging/Handles.h"
#include "worker/imaging/JpegWriter.h"
#include "worker/imaging/Library.h"

namespace imaging {
namespace {

// {6A3C1E52-8F0B-4D7A-9E21-3B5F4C8D2A10}
constexpr Guid kJpegEncoder{0x6A3C1E52, 0x8F0B, 0x4D7A, {0x9E, 0x21, 0x3B, 0x5F, 0x4C, 0x8D, 0x2A, 0x10}};
// {0C7E9A41-2D58-4B6F-A3C0-71E4D9B85F26}
constexpr Guid kJpegFormat{0x0C7E9A41, 0x2D58, 0x4B6F, {0xA3, 0xC0, 0x71, 0xE4, 0xD9, 0xB8, 0x5F, 0x26}};

const ImageCodecInfo kEncoders[] = {
    {kJpegEncoder, kJpegFormat, "Built-in JPEG Codec", "JPEG", "*.JPG;*.JPEG;*.JPE;*.JFIF", "image/jpeg"},
};

constexpr int32_t kDefaultQuality = 75;

// The quality asked for among the parameters, or the default when none is given.
Status QualityOf(const EncoderParameters* parameters, int32_t& quality) {
    quality = kDefaultQuality;
    if (!parameters) return Ok;
    for (const EncoderParameter& parameter : parameters->parameters) {
        if (parameter.guid != EncoderQuality || parameter.type != EncoderParameterValueTypeLong ||
            parameter.numberOfValues != 1 || !parameter.value)
            return InvalidParameter;
        std::memcpy(&quality, parameter.value, sizeof quality);
    }
    return Ok;
}

// What a save encodes with the quality asked for, after every check it makes: the picture's
// rows straight from its decoder when it can, so that a picture kept at its size is never held
// whole, or else its pixels.
Status Prepare(ImageHandle image, const Guid& encoder, const EncoderParameters* parameters, JpegFill& fill,
               int32_t& quality) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    Image* picture = Images().Find(image);
    if (!picture || encoder != kJpegEncoder) return InvalidParameter;
    if (Status status = QualityOf(parameters, quality); status != Ok) return status;
    const int width = picture->Width(), height = picture->Height();
    if (picture->DecodesRows(width, height)) {
        fill = [picture, width, height](JpegEncoder& sink) {
            return picture->DecodeRows(width, height, sink);
        };
        return Ok;
    }
    const Raster* pixels = nullptr;
    if (Status status = picture->Pixels(width, height, pixels); status != Ok) return status;
    fill = RasterFill(*pixels);
    return Ok;
}

}  // namespace

Status GetImageEncodersSize(uint32_t& count, uint32_t& size) {
    count = size = 0;
    if (!LibraryStarted()) return GdiplusNotInitialized;
    count = std::size(kEncoders);
    size = uint32_t(sizeof kEncoders);
    return Ok;
}

Status GetImageEncoders(uint32_t count, uint32_t size, ImageCodecInfo* encoders) {
    if (!LibraryStarted()) return GdiplusNotInitialized;
    if (!encoders || count != std::size(kEncoders) || size != sizeof kEncoders) return InvalidParameter;
    std::copy(std::begin(kEncoders), std::end(kEncoders), encoders);
    return Ok;
}

Status SaveImageToFile(ImageHandle image, const std::string& path, const Guid& encoder,
                       const EncoderParameters* parameters) {
    JpegFill fill;
    int32_t quality = 0;
    try {
        if (Status status = Prepare(image, encoder, parameters, fill, quality); status != Ok) return status;
        Status written = Ok;
        const std::error_code error = platform::ReplaceFile(path, [&](std::FILE* file) {
            written = WriteJpeg(quality, file, fill);
            return written == Ok;
        });
        return written != Ok ? written : error ? StatusFromError(error) : Ok;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

Status SaveImageToMemory(ImageHandle image, std::vector<uint8_t>& bytes, const Guid& encoder,
                         const EncoderParameters* parameters) {
    JpegFill fill;
    int32_t quality = 0;
    try {
        if (Status status = Prepare(image, encoder, parameters, fill, quality); status != Ok) return status;
        return WriteJpeg(quality, bytes, fill);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

}  // namespace imaging
