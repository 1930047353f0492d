#pragma once
// The imaging library's flat interface: images and drawing surfaces named by handles, as
// cBitmap and cGraphics use them. A handle of 0 names nothing; a handle whose object has
// been released is refused with InvalidParameter rather than followed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "worker/imaging/Guid.h"
#include "worker/imaging/Status.h"

namespace imaging {

using ImageHandle = uint32_t;
using GraphicsHandle = uint32_t;
using StartupToken = uintptr_t;

// Pixel formats an image can have here.
constexpr int32_t PixelFormat24bppRGB = 0x21808;
constexpr int32_t PixelFormat32bppARGB = 0x26200A;

// Interpolation modes; every mode draws with the high-quality bilinear filter, which is the
// one the worker asks for.
constexpr int32_t InterpolationModeDefault = 0;
constexpr int32_t InterpolationModeHighQualityBilinear = 6;
constexpr int32_t InterpolationModeHighQualityBicubic = 7;

constexpr uint32_t EncoderParameterValueTypeLong = 4;

// {1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}
constexpr Guid EncoderQuality{0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

struct EncoderParameter {
    Guid guid{};
    uint32_t numberOfValues = 0;
    uint32_t type = 0;
    const void* value = nullptr;
};

struct EncoderParameters {
    std::vector<EncoderParameter> parameters;
};

// One encoder's description; the texts are static and outlive every caller.
struct ImageCodecInfo {
    Guid Clsid{};
    Guid FormatID{};
    const char* CodecName = nullptr;
    const char* FormatDescription = nullptr;
    const char* FilenameExtension = nullptr;  // patterns separated by ";"
    const char* MimeType = nullptr;
};

struct ColorPalette {
    uint32_t Flags = 0;
    uint32_t Count = 0;
    uint32_t Entries[256] = {};
};

// Each successful Startup gives a distinct non-zero token; the library works while at least
// one token is outstanding, and refuses with GdiplusNotInitialized otherwise.
Status Startup(StartupToken& token);
void Shutdown(StartupToken token);

Status LoadImageFromFile(const std::string& path, ImageHandle& image);
// An empty picture of that size (black, or transparent for a format with alpha). Only
// library-allocated pixels exist here: scan0 must be null.
Status CreateBitmapFromScan0(int32_t width, int32_t height, int32_t stride, int32_t format, const void* scan0,
                             ImageHandle& image);
// A transparent 32-bit picture of that size, for drawing on the given surface.
Status CreateBitmapFromGraphics(int32_t width, int32_t height, GraphicsHandle graphics, ImageHandle& image);
Status GetImageThumbnail(ImageHandle image, int32_t width, int32_t height, ImageHandle& thumb);
// Decodes a loaded picture at a size that covers width by height, ahead of its drawings.
Status DecodeImage(ImageHandle image, int32_t width, int32_t height);
Status DisposeImage(ImageHandle image);
Status GetImageDimension(ImageHandle image, float& width, float& height);
Status GetImagePixelFormat(ImageHandle image, int32_t& format);
Status GetImagePalette(ImageHandle image, ColorPalette& palette, int32_t size);
Status SetImagePalette(ImageHandle image, const ColorPalette& palette);

Status GetImageEncodersSize(uint32_t& count, uint32_t& size);
Status GetImageEncoders(uint32_t count, uint32_t size, ImageCodecInfo* encoders);
// Writes the picture with the encoder of that CLSID; the file appears whole or not at all.
Status SaveImageToFile(ImageHandle image, const std::string& path, const Guid& encoder,
                       const EncoderParameters* parameters);
Status SaveImageToMemory(ImageHandle image, std::vector<uint8_t>& bytes, const Guid& encoder,
                         const EncoderParameters* parameters);

Status GetImageGraphicsContext(ImageHandle image, GraphicsHandle& graphics);
Status DeleteGraphics(GraphicsHandle graphics);
Status SetInterpolationMode(GraphicsHandle graphics, int32_t mode);
Status DrawImageI(GraphicsHandle graphics, ImageHandle image, int32_t x, int32_t y);
Status DrawImageRectI(GraphicsHandle graphics, ImageHandle image, int32_t x, int32_t y, int32_t width,
                      int32_t height);
// One of the places DrawImageRectsI draws a picture: a surface and a rectangle on it.
struct DrawnRect {
    GraphicsHandle graphics = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
};
// DrawImageRectI onto each of the rectangles, from one decode of the picture that covers the
// largest (its rows handed to every drawing as they decode, where they can be).
Status DrawImageRectsI(ImageHandle image, const std::vector<DrawnRect>& rects);

}  // namespace imaging
