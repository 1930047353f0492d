#include "tests/worker/imaging/support/fixture_exif.h"

namespace fixture {

std::vector<uint8_t> TiffWithOrientation(int orientation, bool bigEndian) {
    std::vector<uint8_t> tiff;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            tiff.push_back(uint8_t(value >> shift));
        }
    };
    put(bigEndian ? 0x4D4D : 0x4949, 2);  // "MM" or "II"
    put(42, 2);
    put(8, 4);       // the first IFD
    put(1, 2);       // one entry
    put(0x0112, 2);  // orientation
    put(3, 2);       // SHORT
    put(1, 4);
    put(uint32_t(orientation), 2);
    put(0, 2);
    put(0, 4);  // no next IFD
    return tiff;
}

std::vector<uint8_t> ExifWithOrientation(int orientation, bool bigEndian) {
    std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
    const std::vector<uint8_t> tiff = TiffWithOrientation(orientation, bigEndian);
    block.insert(block.end(), tiff.begin(), tiff.end());
    return block;
}

}  // namespace fixture
