#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "wizard/shell/RegValue.h"

// The settings store in place of the registry: one REGEDIT4 file per root,
// HKEY_CURRENT_USER in ${XDG_CONFIG_HOME:-$HOME/.config}/pictavo/user.reg and
// HKEY_LOCAL_MACHINE in ${PICTAVO_SYSTEM_CONFIG_DIR:-/etc/pictavo}/system.reg.
std::filesystem::path StoreFile(RegRoot root);

// The root's name as it heads the keys in the file.
std::string RootName(RegRoot root);

// The stored value, or nothing when the file, the key or the value is missing or unreadable.
std::optional<RegValue> ReadStoreValue(RegRoot root, const std::string& keyPath, const std::string& name);

struct StoreValue {
    std::string name;
    RegValue value;
};

// Stores the values under the key, keeping every other value of the file, in one atomic
// replacement of the file under an advisory lock; a damaged file is first copied aside (to
// "<file>.damaged"). False when the store cannot be written.
bool WriteStoreValues(RegRoot root, const std::string& keyPath, const std::vector<StoreValue>& values);
