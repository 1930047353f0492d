#include "wizard/shell/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "wizard/shell/LocalText.h"
#include "wizard/shell/SeamSlot.h"

namespace {

class QtMessageBoxes final : public MessageBoxes {
public:
    MsgResult Show(const std::string& text, const std::string& title, MsgIcon icon,
                   MsgButtons buttons) override {
        QMessageBox box(QtIcon(icon), FromLocal(title), FromLocal(text),
                        buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        default:
            return MsgResult::OK;
        }
    }

private:
    static QMessageBox::Icon QtIcon(MsgIcon icon) {
        switch (icon) {
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Information:
            break;
        }
        return QMessageBox::Information;
    }
};

QtMessageBoxes realBoxes;
SeamSlot<MessageBoxes> boxesInUse(realBoxes);

}  // namespace

MessageBoxes& Messages() { return boxesInUse.Get(); }
void SetMessages(MessageBoxes* boxes) { boxesInUse.Set(boxes); }
