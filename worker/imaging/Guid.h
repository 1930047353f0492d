#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace imaging {

struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits of either case); nothing else.
std::optional<Guid> ParseGuid(std::string_view text);

}  // namespace imaging
