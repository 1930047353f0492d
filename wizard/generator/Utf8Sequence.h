#pragma once
#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence that begins the text (1 to 4 bytes), or 0 when
// its first byte begins none: a stray continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF or a sequence cut short. File names need not be UTF-8.
std::size_t Utf8SequenceLength(std::string_view text);

// The code point of a well-formed sequence of that length.
char32_t Utf8CodePoint(std::string_view sequence);
