#include "wizard/pages/DirectoryPage.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "platform/Wildcards.h"

#include "wizard/shell/FolderDialog.h"
#include "wizard/shell/LocalText.h"
#include "wizard/shell/MessageBox.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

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
    const std::string typed = ToLocal(txtDirectory->text());
    frmMain& frame = MainFrame();
    // An empty box has nothing to check, and Next is disabled already.
    if (typed.empty()) return;
    if (!platform::PathPatternFindsEntry(typed)) {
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
