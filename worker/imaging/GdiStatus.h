#pragma once
// What cBitmap and cGraphics share: the status texts and the last-status bookkeeping.
#include <cstdint>
#include <functional>
#include <string>

namespace imaging {

// The English text of a status; "Unknown GDI+ Error" for 0 and anything outside the table.
std::string GdiErrorString(int32_t lError);

using ErrorHandler = std::function<void(int32_t lGdiError, const std::string& sErrorDesc)>;

// Remembers the last status and announces every failure through the owner's Error event.
class StatusKeeper {
public:
    explicit StatusKeeper(const ErrorHandler& handler) : error(handler) {}
    int32_t CheckStatus(int32_t status);
    // Announces a failure without making it the last status.
    void Announce(int32_t status) const;
    int32_t Last() const { return last; }

private:
    const ErrorHandler& error;
    int32_t last = 0;
};

}  // namespace imaging
