#include "wizard/shell/FolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include "wizard/shell/LocalText.h"
#include "wizard/shell/SeamSlot.h"

namespace {

class QtFolderDialog final : public FolderDialog {
public:
    std::string BrowseForDirectory(const std::string& title, unsigned flags) override {
        QFileDialog::Options options = QFileDialog::ShowDirsOnly;
        // Only the new dialog style offers making a folder.
        if (!(flags & BIF_NEWDIALOGSTYLE)) options |= QFileDialog::ReadOnly;
        const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                                 FromLocal(title), QDir::homePath(), options);
        return ToLocal(QDir::toNativeSeparators(chosen));
    }
};

QtFolderDialog realDialog;
SeamSlot<FolderDialog> dialogInUse(realDialog);

}  // namespace

FolderDialog& Folders() { return dialogInUse.Get(); }
void SetFolders(FolderDialog* dialog) { dialogInUse.Set(dialog); }
