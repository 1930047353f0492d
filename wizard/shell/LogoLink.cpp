#include "wizard/shell/LogoLink.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "wizard/shell/WizardPictures.h"
#include "wizard/shell/modExecute.h"

LogoLink::LogoLink(QWidget* parent) : QLabel(parent) {
    setPixmap(SmallLogo());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Pictavo home page"));
    // A link the Tab key reaches, as a link on a web page is.
    setFocusPolicy(Qt::StrongFocus);
}

void LogoLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OpenHomePage();
}

void LogoLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        OpenHomePage();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LogoLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
