#pragma once
#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

// The controls of a page that the Tab key reaches but a screen reader could not name: no
// accessible name, and no caption of their own.
inline QStringList UnnamedControls(const QWidget& page) {
    QStringList unnamed;
    for (const QWidget* control : page.findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(&page)) continue;
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        const QString caption = button ? QString(button->text()).remove('&') : QString();
        if (control->accessibleName().isEmpty() && caption.isEmpty())
            unnamed << control->metaObject()->className() + QString(" at ") + QString::number(control->x()) +
                    "," + QString::number(control->y());
    }
    return unnamed;
}
