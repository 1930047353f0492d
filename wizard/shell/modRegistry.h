#pragma once
#include <cstdint>
#include <string>

#include "wizard/shell/RegValue.h"

// The registry procedures over the settings store. None reports a failure: what cannot be
// read reads as empty or 0, what cannot be written is left unwritten.

// The text of a REG_SZ value up to its first NUL (all of it when it holds none); "" for a
// missing value or one of another type.
std::string ReadRegString(RegRoot root, const std::string& keyPath, const std::string& valueName);

// The values the two writers store: a REG_SZ with its terminating NUL, a 4-byte REG_DWORD.
RegValue RegStringValue(const std::string& text);
RegValue RegNumberValue(int32_t number);

// Stores the text as REG_SZ with its terminating NUL.
void WriteRegString(RegRoot root, const std::string& keyPath, const std::string& valueName,
                    const std::string& text);

// The number of a REG_DWORD value of at most 4 bytes; 0 for anything else.
int32_t ReadRegNumber(RegRoot root, const std::string& keyPath, const std::string& valueName);

// Stores the number as a 4-byte REG_DWORD.
void WriteRegNumber(RegRoot root, const std::string& keyPath, const std::string& valueName, int32_t number);
