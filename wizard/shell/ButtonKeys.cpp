#include "wizard/shell/ButtonKeys.h"

#include <QEvent>
#include <QPushButton>
#include <QShortcutEvent>

namespace {

class AccessKeyClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = static_cast<QPushButton*>(watched);
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        button->setFocus(Qt::ShortcutFocusReason);
        if (button->isEnabled() && button->isVisible()) button->click();
        return true;
    }
};

}  // namespace

void TakeButtonKeys(QPushButton* button) {
    button->setAutoDefault(true);
    button->installEventFilter(new AccessKeyClick(button));
}
