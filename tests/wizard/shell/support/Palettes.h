#pragma once
#include <QApplication>
#include <QPalette>
#include <QString>
#include <QStyle>

// The palette of a dark desktop theme, as its own dark shades go: text light, grounds dark,
// and the "dark" shade darker still, close to the ground.
inline QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Mid, QColor(0x2c, 0x2c, 0x2c));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

// Sets the application's palette for the object's lifetime: "light" (the style's own) or
// "dark".
class PaletteInUse {
public:
    explicit PaletteInUse(const QString& name) : saved(QApplication::palette()) {
        QApplication::setPalette(name == "dark" ? DarkPalette() : QApplication::style()->standardPalette());
    }
    ~PaletteInUse() { QApplication::setPalette(saved); }

private:
    QPalette saved;
};
