#include "wizard/pages/KeylessComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

KeylessComboBox::KeylessComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    view()->installEventFilter(this);
}

void KeylessComboBox::keyPressEvent(QKeyEvent* event) { event->accept(); }

void KeylessComboBox::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

bool KeylessComboBox::eventFilter(QObject* watched, QEvent* event) {
    // In the open list only Escape gets through: it closes the list and changes nothing.
    if (watched == view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
