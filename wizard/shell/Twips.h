#pragma once
#include <QFont>
#include <QRect>

// Page layouts are designed in twips; at 96 dpi a pixel is 15 twips.
constexpr int TwipsPerPixel = 15;

constexpr int Twips(int twips) { return twips / TwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// The page font and the larger one of the text boxes.
inline QFont ArialFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
inline QFont PageFont() { return ArialFont(8.25); }
inline QFont TextBoxFont() { return ArialFont(9.75); }
