#include "wizard/shell/LineControl.h"

#include <QPainter>
#include <algorithm>

#include "wizard/shell/Contrast.h"
#include "wizard/shell/Twips.h"

LineControl::LineControl(QWidget* parent, int x1, int x2, int y) : QWidget(parent), x1(x1), x2(x2), y(y) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Place();
}

void LineControl::SetX1(int twips) {
    x1 = twips;
    Place();
}

void LineControl::SetX2(int twips) {
    x2 = twips;
    Place();
}

void LineControl::Place() {
    const int left = std::min(x1, x2);
    setGeometry(Twips(left), Twips(y), Twips(std::max(x1, x2) - left) + 1, 1);
}

QColor LineControl::Colour() const {
    const QWidget* ground = parentWidget();
    return WithContrast(palette().color(QPalette::Dark), ground->palette().color(ground->backgroundRole()),
                        3.0);
}

void LineControl::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Colour()); }
