#pragma once
// JPEG fixtures made and checked with libjpeg itself, independent of the worker's code.
#include <optional>
#include <string>

namespace worker_test {

// Writes a width by height RGB JPEG of a colour gradient.
void WriteJpeg(const std::string& path, int width, int height);

struct JpegFacts {
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
    int firstLuminanceQuantizer = 0;  // the DC entry of quantization table 0
};

// Decodes the whole file; nullopt when it is no complete JPEG.
std::optional<JpegFacts> ReadJpeg(const std::string& path);

// The DC entry of libjpeg's luminance table scaled to a quality, as jpeg_set_quality makes it.
int StandardLuminanceDc(int quality);

}  // namespace worker_test
