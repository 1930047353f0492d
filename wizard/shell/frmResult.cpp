#include "wizard/shell/frmResult.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "wizard/shell/JobSettings.h"
#include "wizard/shell/LogoLink.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

frmResult::frmResult(QWidget* parent) : WizardPage(parent) {
    setFont(PageFont());
    labInfo = new QLabel(this);
    labInfo->setGeometry(TwipsRect(105, 165, 6915, 1770));
    labInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labInfo->setWordWrap(true);
    chkOnExit = new QCheckBox(tr("Open the created album on exit"), this);
    chkOnExit->setGeometry(TwipsRect(90, 1575, 3285, 210));
    Image1 = new LogoLink(this);
    Image1->setGeometry(TwipsRect(6840, 120, 2250, 540));
    // Every change of the box, by click, by key or at load, is the user's last choice; a
    // key that does not change it has nothing to copy.
    connect(chkOnExit, &QCheckBox::toggled, this, [](bool checked) { Settings.OnExit = checked ? 1 : 0; });
}

void frmResult::Form_Load() {
    labInfo->setText(
        QStringLiteral("Pictavo has successfully created your album.\n\r\n\rThanks for using Pictavo. Press "
                       "Exit or Next to close the application."));
    chkOnExit->setChecked(Settings.OnExit != 0);
    frmMain& frame = MainFrame();
    frame.labFormFunction->setText(QStringLiteral("Ready"));
    frame.cmdPrev->setEnabled(false);
    frame.cmdNext->setEnabled(true);
    chkOnExit->setFocus();
}
