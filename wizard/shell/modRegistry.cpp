#include "wizard/shell/modRegistry.h"

#include "wizard/shell/SettingsStore.h"

std::string ReadRegString(RegRoot root, const std::string& keyPath, const std::string& valueName) {
    const auto value = ReadStoreValue(root, keyPath, valueName);
    if (!value || value->type != REG_SZ) return "";
    return value->data.substr(0, value->data.find('\0'));
}

RegValue RegStringValue(const std::string& text) { return {REG_SZ, text + '\0'}; }

void WriteRegString(RegRoot root, const std::string& keyPath, const std::string& valueName,
                    const std::string& text) {
    WriteStoreValues(root, keyPath, {{valueName, RegStringValue(text)}});
}

int32_t ReadRegNumber(RegRoot root, const std::string& keyPath, const std::string& valueName) {
    const auto value = ReadStoreValue(root, keyPath, valueName);
    // Longer data does not fit the 4-byte buffer, so that read fails.
    if (!value || value->type != REG_DWORD || value->data.size() > 4) return 0;
    uint32_t number = 0;
    for (std::size_t i = value->data.size(); i-- > 0;)
        number = number * 256 + static_cast<unsigned char>(value->data[i]);
    return static_cast<int32_t>(number);
}

RegValue RegNumberValue(int32_t number) {
    const auto bits = static_cast<uint32_t>(number);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return {REG_DWORD, bytes};
}

void WriteRegNumber(RegRoot root, const std::string& keyPath, const std::string& valueName, int32_t number) {
    WriteStoreValues(root, keyPath, {{valueName, RegNumberValue(number)}});
}
