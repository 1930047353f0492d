// The EMF+ record player in this process, where the fuzzer sees its coverage and its faults: the
// worker runs it in a forked child, whose crashes only fail the picture. The input is a stream of
// EMF+ records, put after an EMF+ header in an EMF of 100 x 100 pixels, drawn at 64 x 48.
#include <vector>

#include "worker/imaging/Metafile.h"
#include "worker/imaging/MetafileRendererFormats.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// Pango's font caches, after many fonts, lose fontconfig patterns and cairo's scaled fonts that
// they let go of (no single input leaks them); the worker draws each picture in a process of its
// own, where they cannot add up. The player holds each cairo object of its own in an owner.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libcairo.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint32_t kFrame = 2646;  // 100 pixels at 96 dpi, in hundredths of a millimetre
    const uint32_t comment = uint32_t(16 + 28 + (size + 3) / 4 * 4);
    std::vector<uint8_t> emf;
    for (uint32_t v : {1u,
                       88u,
                       0u,
                       0u,
                       99u,
                       99u,
                       0u,
                       0u,
                       kFrame,
                       kFrame,
                       0x464D4520u,
                       0x10000u,
                       uint32_t(88 + comment + 20),
                       3u,
                       1u,
                       0u,
                       0u,
                       0u,
                       1920u,
                       1080u,
                       508u,
                       286u})
        Put32(emf, v);
    for (uint32_t v :
         {70u, comment, comment - 12, 0x2B464D45u, 0x00004001u, 28u, 16u, 0xDBC01002u, 1u, 96u, 96u})
        Put32(emf, v);
    emf.insert(emf.end(), data, data + size);
    emf.resize(88 + comment);
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(emf, v);

    const imaging::MetafileJob job{
        int32_t(imaging::MetafileFormat::Emf), emf.data(), emf.size(), 0, 0, kFrame, kFrame, 64, 48,
        &imaging::DecodeEmbeddedPicture};
    std::vector<uint8_t> pixels(size_t(job.width) * job.height * 4);
    bool dual = false;
    imaging::DrawEmfPlus(job, pixels.data(), dual, nullptr);
    return 0;
}
