#include "wizard/shell/SelectListEntry.h"

#include <QComboBox>

void SelectListEntry(QComboBox& box, const QString& text) {
    if (text.isEmpty()) {
        // On an empty box there is no first entry: the box keeps no selection.
        box.setCurrentIndex(box.count() > 0 ? 0 : -1);
        return;
    }
    for (int i = 0; i < box.count(); ++i) {
        box.setCurrentIndex(i);
        if (box.currentText() == text) return;
    }
}
