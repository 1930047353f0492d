#include "worker/imaging/GdiStatus.h"

#include <array>

namespace imaging {

std::string GdiErrorString(int32_t lError) {
    static constexpr std::array<const char*, 20> kTexts = {
        "Generic Error",
        "Invalid Parameter",
        "Out Of Memory",
        "Object Busy",
        "Insufficient Buffer",
        "Not Implemented",
        "Win32 Error",
        "Wrong State",
        "Aborted",
        "File Not Found",
        "Value Overflow",
        "Access Denied",
        "Unknown Image Format",
        "FontFamily Not Found",
        "FontStyle Not Found",
        "Not TrueType Font",
        "Unsupported Gdiplus Version",
        "Gdiplus Not Initialized",
        "Property Not Found",
        "Property Not Supported",
    };
    if (lError >= 1 && lError <= static_cast<int32_t>(kTexts.size())) return kTexts[lError - 1];
    return "Unknown GDI+ Error";
}

int32_t StatusKeeper::CheckStatus(int32_t status) {
    last = status;
    if (status != 0) Announce(status);
    return status;
}

void StatusKeeper::Announce(int32_t status) const {
    if (error) error(status, GdiErrorString(status));
}

}  // namespace imaging
