#include "tests/worker/imaging/support/imaging_handles.h"

#include <stdexcept>

#include "worker/imaging/Handles.h"

namespace imaging_test {
namespace {

imaging::Image& ImageOf(imaging::ImageHandle handle) {
    imaging::Image* image = imaging::Images().Find(handle);
    if (!image) throw std::invalid_argument("no image behind the handle");
    return *image;
}

}  // namespace

imaging::Raster& PixelsOf(imaging::ImageHandle handle) {
    imaging::Raster* pixels = nullptr;
    if (ImageOf(handle).MutablePixels(pixels) != imaging::Ok)
        throw std::runtime_error("pixels not decodable");
    return *pixels;
}

bool IsDecoded(imaging::ImageHandle handle) { return ImageOf(handle).IsDecoded(); }

std::pair<int, int> DecodedSize(imaging::ImageHandle handle) {
    imaging::Image& image = ImageOf(handle);
    if (!image.IsDecoded()) return {0, 0};
    const imaging::Raster* pixels = nullptr;
    image.Pixels(1, 1, pixels);
    return {pixels->width, pixels->height};
}

}  // namespace imaging_test
