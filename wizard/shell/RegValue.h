#pragma once
#include <cstdint>
#include <string>

// Value types as the registry numbers them.
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

// A stored value: its type and its raw bytes, so every read rule (types, sizes, NULs)
// applies to what is stored.
struct RegValue {
    uint32_t type = REG_SZ;
    std::string data;

    bool operator==(const RegValue&) const = default;
};

// The two stores.
enum class RegRoot { CurrentUser, LocalMachine };
