#pragma once
// The scans of a progressive JPEG, and a copy of the file that keeps only the scans a decode
// at reduced DCT sizes reads: a scaled IDCT uses a few of each block's coefficients, so the
// scans that carry none of those are dropped before libjpeg spends time on them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

// One scan: where its SOS segment starts and its entropy-coded data ends, and what it codes.
struct JpegScan {
    size_t start = 0;
    size_t end = 0;
    std::vector<int> components;  // component identifiers
    int ss = 0, se = 0, ah = 0, al = 0;
};

// The file's pieces from its first scan on: scans and the table segments between them.
struct JpegPiece {
    bool scan = false;
    size_t start = 0;
    size_t end = 0;
    JpegScan info;
};

// The pieces after the headers (which end at `headerEnd`, the first SOS marker); false when
// the file is not laid out plainly (a segment past the end, no end-of-image marker).
bool ListJpegPieces(const uint8_t* data, size_t size, size_t& headerEnd, std::vector<JpegPiece>& pieces);

// The coefficients (natural order, bit r * 8 + c) of a scan's band of zigzag indices.
uint64_t BandCoefficients(int ss, int se);

// The coefficients (natural order, bit r * 8 + c) the IDCT of that output size (1 to 8 pixels
// a block side) reads.
uint64_t CoefficientsRead(int scaledSize);

// What each component of the frame needs: its identifier and the coefficients it reads.
struct ComponentNeed {
    int id = 0;
    uint64_t coefficients = 0;
    // The lowest bit of the AC coefficients that is read: refinements below it are dropped.
    int acBit = 0;
};

// The file with only the scans that bring a needed coefficient and whose predecessors for
// every coefficient they refine are kept too; empty when every scan is needed or the file
// cannot be taken apart (decode it as it is). `refined`, when given, gets for each component
// the coefficients (natural order, as above) that a kept scan refines.
std::vector<uint8_t> KeepNeededScans(const uint8_t* data, size_t size,
                                     const std::vector<ComponentNeed>& needs,
                                     std::vector<uint64_t>* refined = nullptr);

}  // namespace imaging
