#include "wizard/shell/frmWelcome.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "wizard/shell/JobSettings.h"
#include "wizard/shell/LogoLink.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

frmWelcome::frmWelcome(QWidget* parent) : WizardPage(parent) {
    setFont(PageFont());
    labInfo = new QLabel(this);
    labInfo->setGeometry(TwipsRect(105, 165, 6765, 1860));
    labInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labInfo->setWordWrap(true);
    optSimpel = new QRadioButton(tr("Fast && Easy"), this);
    optSimpel->setGeometry(TwipsRect(120, 2520, 2655, 255));
    optAdvanced = new QRadioButton(tr("Advanced"), this);
    optAdvanced->setGeometry(TwipsRect(120, 2880, 2655, 255));
    Image1 = new LogoLink(this);
    Image1->setGeometry(TwipsRect(6720, 120, 2250, 540));
}

void frmWelcome::Form_Load() {
    frmMain& frame = MainFrame();
    frame.labFormFunction->setText(QStringLiteral("Welcome"));
    labInfo->setText(QStringLiteral(
        "If you have found this software useful and you would like to support the development "
        "consider a financial contribution. Donations are used to maintain, update, and expand "
        "Pictavo.\r\n\r\nTo generate your photo album select an option below and press Next. "));
    frame.cmdNext->setEnabled(true);
    frame.cmdDonate->setVisible(true);
    optAdvanced->setChecked(Settings.Advanced != 0);
    // Last, so that the simple mode wins when both were stored as chosen.
    optSimpel->setChecked(Settings.FastAndEasy != 0);
    optSimpel->setFocus();
}

void frmWelcome::Form_Unload() {
    MainFrame().cmdDonate->setVisible(false);
    Settings.Advanced = optAdvanced->isChecked() ? -1 : 0;
    Settings.FastAndEasy = optSimpel->isChecked() ? -1 : 0;
}
