#include "wizard/pages/DirectoryPage.h"

#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <limits>

#include "platform/Wildcards.h"
#include "wizard/shell/ButtonKeys.h"
#include "wizard/shell/FolderDialog.h"
#include "wizard/shell/LocalText.h"
#include "wizard/shell/MessageBox.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

namespace {

// The path as the album build and the worker will use it, whatever their current folder:
// "~" is the home folder, and a relative path is taken from the wizard's own folder.
std::string FullPath(const std::string& typed) {
    std::string path = typed;
    if (path == "~" || path.starts_with("~/")) path = ToLocal(QDir::homePath()) + path.substr(1);
    std::error_code error;
    if (std::filesystem::path(path).is_relative()) {
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (!error) path = absolute.string();
    }
    return path;
}

// An existing name is found as it is, even one holding "[", "*" or "?"; only a name that
// does not exist is looked up as a pattern.
bool FindsEntry(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error)) ||
        platform::PathPatternFindsEntry(path);
}

}  // namespace

DirectoryPage::DirectoryPage(QWidget* parent, const DirectoryPageKind& kind)
    : WizardPage(parent), kind(kind) {
    setFont(PageFont());
    // The text box and the button stand in the empty lines of the instruction text.
    labInfo = new QLabel(this);
    labInfo->setGeometry(TwipsRect(105, 165, 6915, 1770));
    labInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labInfo->setWordWrap(true);
    txtDirectory = new QLineEdit(this);
    txtDirectory->setFont(TextBoxFont());
    txtDirectory->setGeometry(TwipsRect(90, 945, 6765, 315));
    txtDirectory->setMaxLength(std::numeric_limits<int>::max());
    cmdBrowse = new QPushButton(tr("&Browse"), this);
    cmdBrowse->setGeometry(TwipsRect(6945, 945, 1290, 330));
    TakeButtonKeys(cmdBrowse);
    setTabOrder(txtDirectory, cmdBrowse);

    connect(txtDirectory, &QLineEdit::textChanged, this, [this] { txtDirectory_Change(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    // A filter sees the focus leave while the press that took it is being handled, so
    // the check runs before a click on Next.
    txtDirectory->installEventFilter(this);
}

std::string& DirectoryPage::Field() const { return Settings.*kind.field; }

void DirectoryPage::Form_Load() {
    labInfo->setText(QString::fromLatin1(kind.opening));
    labInfo->setText(labInfo->text() + QStringLiteral("\r\n\r\n") + QString::fromLatin1(kind.prompt));
    labInfo->setText(labInfo->text() + QStringLiteral("\r\n\r\n\r\n\r\nClick Next to continue"));
    frmMain& frame = MainFrame();
    frame.labFormFunction->setText(QString::fromLatin1(kind.caption));
    txtDirectory->setAccessibleName(QString::fromLatin1(kind.prompt));
    txtDirectory->setText(FromLocal(Field()));
    if (txtDirectory->text().size() < 2) frame.cmdNext->setEnabled(false);
    txtDirectory->setFocus();
}

void DirectoryPage::cmdBrowse_Click() {
    Field() = Folders().BrowseForDirectory(kind.dialogTitle, kind.dialogFlags);
    txtDirectory->setText(FromLocal(Field()));
}

void DirectoryPage::txtDirectory_Change() {
    MainFrame().cmdNext->setEnabled(txtDirectory->text().size() > 1);
}

void DirectoryPage::txtDirectory_LostFocus() {
    frmMain& frame = MainFrame();
    // An empty box has nothing to check, and Next is disabled already.
    if (txtDirectory->text().isEmpty()) return;
    // A name that is no UTF-8 shows with U+FFFD, which names no folder: while the box shows the
    // stored path unchanged, that path's own bytes are what is checked and kept.
    const bool unchanged = txtDirectory->text() == FromLocal(Field());
    const std::string typed = FullPath(unchanged ? Field() : ToLocal(txtDirectory->text()));
    // The box shows what is checked and stored. Making the path whole is no edit by the user:
    // Next keeps its state.
    if (FromLocal(typed) != txtDirectory->text()) {
        const bool next = frame.cmdNext->isEnabled();
        txtDirectory->setText(FromLocal(typed));
        frame.cmdNext->setEnabled(next);
    }
    if (!FindsEntry(typed)) {
        Messages().Show("The selected directory does not exist.", "Error message", MsgIcon::Exclamation,
                        MsgButtons::OK);
        frame.cmdNext->setEnabled(false);
        return;
    }
    if (frame.cmdNext->isEnabled()) Field() = typed;
}

bool DirectoryPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDirectory && event->type() == QEvent::FocusOut) {
        // Another window taking over, or a context menu, is no leaving of the box; nor is
        // the page being put away.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            txtDirectory_LostFocus();
    }
    return WizardPage::eventFilter(watched, event);
}
