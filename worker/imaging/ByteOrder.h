#pragma once
// Unsigned numbers read from file bytes in a fixed byte order; the caller has checked that
// the bytes are there.
#include <cstdint>

namespace imaging {

inline uint32_t ReadLe16(const uint8_t* p) { return p[0] | p[1] << 8; }
inline uint32_t ReadLe24(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16; }
inline uint32_t ReadLe32(const uint8_t* p) { return ReadLe24(p) | uint32_t{p[3]} << 24; }
inline uint32_t ReadBe32(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

}  // namespace imaging
