#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "tests/wizard/shell/support/FrameRig.h"
#include "wizard/shell/LogoLink.h"
#include "wizard/shell/frmResult.h"
#include "wizard/shell/modExecute.h"

namespace {
const PageTable ResultLast = {MakePage<StubPage<0>>, MakePage<StubPage<1>>, MakePage<StubPage<2>>,
                              MakePage<StubPage<3>>, MakePage<StubPage<4>>, MakePage<StubPage<5>>,
                              MakePage<frmResult>};

// The result page as the generation page reaches it after a complete run.
frmResult& ShowResult() {
    Settings.Advanced = -1;
    while (CurrentPageIndex < 6) NavigatePage(CurrentPageIndex, true);
    return *qobject_cast<frmResult*>(CurrentPage);
}
}  // namespace

class ResultTest : public QObject {
    Q_OBJECT
private slots:
    void textsCaptionAndButtons();
    void boxFromTheSettings_data();
    void boxFromTheSettings();
    void boxChangesGoStraightIntoTheSettings();
    void logoOpensTheHomePage();
};

void ResultTest::textsCaptionAndButtons() {
    FrameRig rig(ResultLast);
    frmResult& page = ShowResult();
    // The line breaks are line feed then carriage return, twice.
    QCOMPARE(page.labInfo->text(),
             "Pictavo has successfully created your album.\n\r\n\rThanks for using Pictavo. "
             "Press Exit or Next to close the application.");
    QCOMPARE(page.chkOnExit->text(), "Open the created album on exit");
    QCOMPARE(rig.Frame().labFormFunction->text(), "Ready");
    QVERIFY(!rig.Frame().cmdPrev->isEnabled());
    QVERIFY(rig.Frame().cmdNext->isEnabled());
    QVERIFY(!rig.Frame().cmdDonate->isVisible());
    QCOMPARE(page.chkOnExit->geometry(), QRect(6, 105, 219, 14));
    QCOMPARE(page.Image1->pixmap().size(), QSize(150, 36));
    SaveScreen(rig.Frame(), "result");
}

void ResultTest::boxFromTheSettings_data() {
    QTest::addColumn<int>("onExit");
    QTest::addColumn<bool>("checked");
    QTest::newRow("first run") << 1 << true;
    QTest::newRow("unchecked last time") << 0 << false;
}

void ResultTest::boxFromTheSettings() {
    QFETCH(int, onExit);
    QFETCH(bool, checked);
    FrameRig rig(ResultLast);
    Settings.OnExit = static_cast<int16_t>(onExit);
    QCOMPARE(ShowResult().chkOnExit->isChecked(), checked);
    QCOMPARE(Settings.OnExit, onExit);
}

void ResultTest::boxChangesGoStraightIntoTheSettings() {
    FrameRig rig(ResultLast);
    QCheckBox* box = ShowResult().chkOnExit;
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(Settings.OnExit, 0);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(Settings.OnExit, 1);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), false);
    QCOMPARE(Settings.OnExit, 0);
    QTest::keyClick(box, Qt::Key_A);  // a key that changes nothing
    QCOMPARE(Settings.OnExit, 0);
}

void ResultTest::logoOpensTheHomePage() {
    FrameRig rig(ResultLast);
    QTest::mouseClick(ShowResult().Image1, Qt::LeftButton);
    QCOMPARE(rig.seams.shell.opened.size(), size_t(1));
    QCOMPARE(rig.seams.shell.opened[0].target, HomePageUrl);
}

QTEST_MAIN(ResultTest)
#include "result_qtest.moc"
