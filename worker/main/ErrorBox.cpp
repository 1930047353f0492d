#include "worker/main/ErrorBox.h"

namespace worker {

void SetUpErrorBox(QMessageBox& box, const QString& text) {
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Error"));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
}

}  // namespace worker
