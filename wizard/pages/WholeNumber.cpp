#include "wizard/pages/WholeNumber.h"

#include <QLocale>
#include <cmath>
#include <limits>

std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const double number = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    double whole = std::floor(number);
    const double fraction = number - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}
