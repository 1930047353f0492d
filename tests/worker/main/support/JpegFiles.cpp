#include "JpegFiles.h"

namespace worker_test {

void WriteJpeg(const std::string& path, int width, int height) {
    jpeg_fixture::JpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.quality = 90;
    spec.pixel = [=](int x, int y) {
        return jpeg_fixture::Sample{uint8_t(x * 255 / width), uint8_t(y * 255 / height),
                                    uint8_t((x + y) % 256), 0};
    };
    jpeg_fixture::WriteFile(path, jpeg_fixture::MakeJpeg(spec));
}

std::optional<jpeg_fixture::Readback> ReadJpeg(const std::string& path) {
    jpeg_fixture::Readback facts = jpeg_fixture::ReadJpeg(jpeg_fixture::ReadFile(path));
    if (!facts.ok) return std::nullopt;
    return facts;
}

int StandardLuminanceDc(int quality) {
    int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    int value = (16 * scale + 50) / 100;
    return value < 1 ? 1 : value > 255 ? 255 : value;
}

}  // namespace worker_test
