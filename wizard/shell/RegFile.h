#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "wizard/shell/RegValue.h"

// The text of a store file, REGEDIT4 format: keys in the order found, values in each key in
// the order found. Key paths are full ("HKEY_CURRENT_USER\Software\..."); keys and value
// names are matched without regard to ASCII case, as the registry does.
struct RegFile {
    struct Entry {
        std::string name;
        RegValue value;
    };
    struct Key {
        std::string path;
        std::vector<Entry> values;
    };
    std::vector<Key> keys;
    // Something in the text could not be read; what could be read is here.
    bool damaged = false;

    const RegValue* Find(std::string_view keyPath, std::string_view name) const;
    void Set(std::string_view keyPath, std::string_view name, const RegValue& value);
};

// Reads what can be read; the rest is left out and the result marked damaged.
RegFile ParseRegFile(std::string_view text);

// Lines end with CR LF, as in an export of the registry.
std::string FormatRegFile(const RegFile& file);
