#include "wizard/shell/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Luminance(const QColor& colour) {
    auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
        0.0722 * channel(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = Luminance(first), b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor WithContrast(const QColor& wanted, const QColor& background, double ratio) {
    // Away from the background: darker on a light one, lighter on a dark one.
    const bool darken = ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white);
    QColor colour = wanted.toHsl();
    for (int step = 0; step < 100 && ContrastRatio(colour, background) < ratio; ++step) {
        const double lightness = std::clamp(colour.lightnessF() + (darken ? -0.01 : 0.01), 0.0, 1.0);
        colour.setHslF(colour.hslHueF(), colour.hslSaturationF(), lightness);
    }
    return colour.toRgb();
}
