#include "worker/imaging/Guid.h"

#include <charconv>

namespace imaging {
namespace {

// Every character a hex digit; no sign, no prefix.
std::optional<uint32_t> Hex(std::string_view digits) {
    uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Guid> ParseGuid(std::string_view text) {
    // {01234567-0123-0123-0123-012345678901}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    auto d1 = Hex(text.substr(1, 8));
    auto d2 = Hex(text.substr(10, 4));
    auto d3 = Hex(text.substr(15, 4));
    if (!d1 || !d2 || !d3) return std::nullopt;
    Guid guid{*d1, static_cast<uint16_t>(*d2), static_cast<uint16_t>(*d3), {}};
    constexpr size_t kByteOffsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        auto byte = Hex(text.substr(kByteOffsets[i], 2));
        if (!byte) return std::nullopt;
        guid.Data4[i] = static_cast<uint8_t>(*byte);
    }
    return guid;
}

}  // namespace imaging
