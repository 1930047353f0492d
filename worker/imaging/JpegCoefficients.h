#pragma once
// A progressive JPEG's coefficients held compactly while libjpeg decodes it: libjpeg keeps a
// whole 64-coefficient block for every block of the picture, but a decode at a reduced DCT
// scale reads only a few of them, and of the others its refinement scans need to know only
// which are not zero. The decompressor's whole-image coefficient arrays are routed here.
#include <cstdint>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace imaging {

// What the decode does with one component's coefficients (natural order, bit r * 8 + c).
struct CoefficientUse {
    uint64_t read = 0;     // read by the IDCT: kept whole
    uint64_t refined = 0;  // refined by a kept scan: of the ones not read, only whether zero
};

class CompactCoefficients {
public:
    // One use per component, in the frame's order.
    explicit CompactCoefficients(std::vector<CoefficientUse> uses);
    ~CompactCoefficients();
    CompactCoefficients(const CompactCoefficients&) = delete;
    CompactCoefficients& operator=(const CompactCoefficients&) = delete;

    // Takes over the decompressor's coefficient arrays; after its header is read, before
    // jpeg_start_decompress. The decompressor must not outlive this object.
    void Install(jpeg_decompress_struct& cinfo);

    struct Array;

private:
    static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess);
    static void Realize(j_common_ptr cinfo);
    static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                              boolean writable);

    std::vector<CoefficientUse> uses;
    std::vector<std::unique_ptr<Array>> arrays;
    void (*realize)(j_common_ptr) = nullptr;
};

// A JPEG's whole-image coefficient arrays, every coefficient kept, in ZeroedBlock's memory,
// which the system may back with large pages: libjpeg's own come from malloc, and filling
// them a page fault every 4 KB took a fifth of a 12 MP progressive picture's decoding time.
// The caller holds their bytes against the job's budget.
class WholeCoefficients {
public:
    WholeCoefficients();
    ~WholeCoefficients();
    WholeCoefficients(const WholeCoefficients&) = delete;
    WholeCoefficients& operator=(const WholeCoefficients&) = delete;

    // As CompactCoefficients::Install; a compressor's before jpeg_start_compress.
    void Install(jpeg_decompress_struct& cinfo);
    void Install(jpeg_compress_struct& cinfo);

    struct Array;

private:
    static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess);
    static void Realize(j_common_ptr cinfo);
    static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                              boolean writable);

    std::vector<std::unique_ptr<Array>> arrays;
    void (*realize)(j_common_ptr) = nullptr;
};

}  // namespace imaging
