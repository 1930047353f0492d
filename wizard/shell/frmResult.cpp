#include "wizard/shell/frmResult.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

#include "wizard/generator/frmGenerate.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/LocalText.h"
#include "wizard/shell/LogoLink.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

frmResult::frmResult(QWidget* parent) : WizardPage(parent) {
    setFont(PageFont());
    labInfo = new QLabel(this);
    labInfo->setGeometry(TwipsRect(105, 165, 6915, 1770));
    labInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labInfo->setWordWrap(true);
    // The designed label runs under the logo; its text stops short of it.
    labInfo->setContentsMargins(0, 0, Twips(7020 - 6840) + 4, 0);
    chkOnExit = new QCheckBox(tr("Open the created album on exit"), this);
    chkOnExit->setGeometry(TwipsRect(90, 1575, 3285, 210));
    Image1 = new LogoLink(this);
    Image1->setGeometry(TwipsRect(6840, 120, 2250, 540));
    // Every change of the box, by click, by key or at load, is the user's last choice; a
    // key that does not change it has nothing to copy.
    connect(chkOnExit, &QCheckBox::toggled, this, [](bool checked) { Settings.OnExit = checked ? 1 : 0; });
}

namespace {

// "a.jpg, b.jpg and 3 more": the first few names, so that the text stays above the check box.
QString Names(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 4;
    QStringList shown;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) shown << FromLocal(names[i]);
    QString text = shown.join(QStringLiteral(", "));
    if (names.size() > kShown) text += QStringLiteral(" and %1 more").arg(names.size() - kShown);
    return text;
}

// What the build did; success is said only when all of it was done.
QString Outcome(const AlbumShortfall& shortfall) {
    if (shortfall.None()) return QStringLiteral("Pictavo has successfully created your album.");
    if (shortfall.noFolder)
        return QStringLiteral("Pictavo could not create your album: no folder was chosen for the pictures or "
                              "for the album, so nothing was written.");
    QString text = QStringLiteral("Pictavo has created your album, but not all of it.");
    const std::size_t left = shortfall.unconverted.size();
    if (left == 1)
        text += QStringLiteral(" 1 picture could not be converted and is left out: %1.")
                    .arg(Names(shortfall.unconverted));
    else if (left > 1)
        text += QStringLiteral(" %1 pictures could not be converted and are left out: %2.")
                    .arg(left)
                    .arg(Names(shortfall.unconverted));
    // Said once, since it is why every picture after it failed too.
    if (!shortfall.workerNotStarted.empty())
        text += QStringLiteral(" The worker that converts the pictures could not be started: %1.")
                    .arg(FromLocal(shortfall.workerNotStarted));
    if (!shortfall.unwritten.empty())
        text += QStringLiteral(" These files of the album could not be written and keep their older version, "
                               "if any: %1.")
                    .arg(Names(shortfall.unwritten));
    return text;
}

}  // namespace

void frmResult::Form_Load() {
    labInfo->setText(
        Outcome(LastBuildShortfall) +
        QStringLiteral("\n\r\n\rThanks for using Pictavo. Press Exit or Next to close the application."));
    // A longer text pushes the check box down rather than running under it.
    const int textBottom = labInfo->y() + labInfo->heightForWidth(labInfo->width());
    chkOnExit->move(chkOnExit->x(), std::max(Twips(1575), textBottom + 4));
    chkOnExit->setChecked(Settings.OnExit != 0);
    frmMain& frame = MainFrame();
    frame.labFormFunction->setText(QStringLiteral("Ready"));
    frame.cmdPrev->setEnabled(false);
    frame.cmdNext->setEnabled(true);
    chkOnExit->setFocus();
}
