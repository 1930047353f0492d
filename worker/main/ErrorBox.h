#pragma once
#include <QMessageBox>
#include <QString>

namespace worker {

// The worker's message box: title "Error", an exclamation icon and one OK button.
void SetUpErrorBox(QMessageBox& box, const QString& text);

}  // namespace worker
