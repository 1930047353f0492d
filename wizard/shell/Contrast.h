#pragma once
#include <QColor>

// Contrast as accessibility guidelines measure it: from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// The wanted colour, made lighter or darker in its own hue until it stands out from the
// background by at least the ratio, so that it reads in light and dark palettes alike.
QColor WithContrast(const QColor& wanted, const QColor& background, double ratio);
