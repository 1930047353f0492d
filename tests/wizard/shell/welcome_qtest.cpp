#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "tests/wizard/shell/support/FrameRig.h"
#include "wizard/shell/LogoLink.h"
#include "wizard/shell/frmWelcome.h"
#include "wizard/shell/modExecute.h"

namespace {
const PageTable WelcomeFirst = {MakePage<frmWelcome>,  MakePage<StubPage<1>>, MakePage<StubPage<2>>,
                                MakePage<StubPage<3>>, MakePage<StubPage<4>>, MakePage<StubPage<5>>,
                                MakePage<StubPage<6>>};

frmWelcome& Welcome() { return *qobject_cast<frmWelcome*>(CurrentPage); }
}  // namespace

class WelcomeTest : public QObject {
    Q_OBJECT
private slots:
    void textsCaptionAndButtons();
    void optionsFromTheSettings_data();
    void optionsFromTheSettings();
    void leavingStoresTheChoice_data();
    void leavingStoresTheChoice();
    void donateVisibleExactlyOnThisPage();
    void logoOpensTheHomePage();
};

void WelcomeTest::textsCaptionAndButtons() {
    FrameRig rig(WelcomeFirst);
    rig.Frame().cmdNext->setEnabled(false);
    NavigatePage(CurrentPageIndex, true);
    QCOMPARE(Welcome().labInfo->text(),
             "If you have found this software useful and you would like to support the "
             "development consider a financial contribution. Donations are used to maintain, "
             "update, and expand Pictavo.\r\n\r\nTo generate your photo album select an option "
             "below and press Next. ");
    QCOMPARE(Welcome().optSimpel->text(), "Fast && Easy");
    QCOMPARE(Welcome().optAdvanced->text(), "Advanced");
    QCOMPARE(rig.Frame().labFormFunction->text(), "Welcome");
    QVERIFY(rig.Frame().cmdNext->isEnabled());
    QVERIFY(!rig.Frame().cmdPrev->isEnabled());
    QCOMPARE(Welcome().labInfo->font().family(), "Arial");
    QCOMPARE(Welcome().labInfo->font().pointSizeF(), 8.25);
    QCOMPARE(Welcome().Image1->pixmap().size(), QSize(150, 36));
    QCOMPARE(Welcome().optAdvanced->geometry(), QRect(8, 192, 177, 17));
    SaveScreen(rig.Frame(), "welcome");
}

void WelcomeTest::optionsFromTheSettings_data() {
    QTest::addColumn<int>("advanced");
    QTest::addColumn<int>("fastAndEasy");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<bool>("advancedShown");
    QTest::newRow("first run: neither") << 0 << 0 << false << false;
    QTest::newRow("simple") << 0 << -1 << true << false;
    QTest::newRow("advanced") << -1 << 0 << false << true;
    QTest::newRow("both stored: simple wins") << -1 << -1 << true << false;
    QTest::newRow("any non-zero counts") << 2 << 0 << false << true;
}

void WelcomeTest::optionsFromTheSettings() {
    QFETCH(int, advanced);
    QFETCH(int, fastAndEasy);
    QFETCH(bool, simple);
    QFETCH(bool, advancedShown);
    FrameRig rig(WelcomeFirst);
    Settings.Advanced = static_cast<int16_t>(advanced);
    Settings.FastAndEasy = static_cast<int16_t>(fastAndEasy);
    NavigatePage(CurrentPageIndex, true);
    QCOMPARE(Welcome().optSimpel->isChecked(), simple);
    QCOMPARE(Welcome().optAdvanced->isChecked(), advancedShown);
}

void WelcomeTest::leavingStoresTheChoice_data() {
    QTest::addColumn<QString>("click");  // "", "simple" or "advanced"
    QTest::addColumn<int>("advanced");
    QTest::addColumn<int>("fastAndEasy");
    QTest::newRow("nothing chosen") << "" << 0 << 0;
    QTest::newRow("simple") << "simple" << 0 << -1;
    QTest::newRow("advanced") << "advanced" << -1 << 0;
}

void WelcomeTest::leavingStoresTheChoice() {
    QFETCH(QString, click);
    QFETCH(int, advanced);
    QFETCH(int, fastAndEasy);
    FrameRig rig(WelcomeFirst);
    NavigatePage(CurrentPageIndex, true);
    const QPoint onTheCaption(12, 8);
    if (click == "simple") QTest::mouseClick(Welcome().optSimpel, Qt::LeftButton, {}, onTheCaption);
    if (click == "advanced") QTest::mouseClick(Welcome().optAdvanced, Qt::LeftButton, {}, onTheCaption);
    rig.Next();
    QCOMPARE(Settings.Advanced, advanced);
    QCOMPARE(Settings.FastAndEasy, fastAndEasy);

    // Back again: the page is new and shows what was stored.
    rig.Previous();
    QCOMPARE(Welcome().optAdvanced->isChecked(), advanced != 0);
    QCOMPARE(Welcome().optSimpel->isChecked(), fastAndEasy != 0);
}

void WelcomeTest::donateVisibleExactlyOnThisPage() {
    FrameRig rig(WelcomeFirst);
    QVERIFY(!rig.Frame().cmdDonate->isVisible());
    NavigatePage(CurrentPageIndex, true);
    QVERIFY(rig.Frame().cmdDonate->isVisible());
    rig.Next();
    QVERIFY(!rig.Frame().cmdDonate->isVisible());
    rig.Next();
    QVERIFY(!rig.Frame().cmdDonate->isVisible());
    rig.Previous();
    rig.Previous();
    QCOMPARE(CurrentPageIndex, 0);
    QVERIFY(rig.Frame().cmdDonate->isVisible());
}

void WelcomeTest::logoOpensTheHomePage() {
    FrameRig rig(WelcomeFirst);
    NavigatePage(CurrentPageIndex, true);
    QTest::mouseClick(Welcome().Image1, Qt::LeftButton);
    QCOMPARE(rig.seams.shell.opened.size(), size_t(1));
    QCOMPARE(rig.seams.shell.opened[0].target, HomePageUrl);
    QCOMPARE(rig.seams.shell.opened[0].workingDirectory, "/");
    // A press that is dragged off the logo is no click.
    QTest::mousePress(Welcome().Image1, Qt::LeftButton);
    QTest::mouseRelease(Welcome().Image1, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(rig.seams.shell.opened.size(), size_t(1));
    // From the keyboard: Tab reaches it after the two options, Return and Space open the page.
    QVERIFY(Welcome().Image1->focusPolicy() & Qt::TabFocus);
    QCOMPARE(Welcome().optAdvanced->nextInFocusChain(), Welcome().Image1);
    QTest::keyClick(Welcome().Image1, Qt::Key_Return);
    QTest::keyClick(Welcome().Image1, Qt::Key_Space);
    QTest::keyClick(Welcome().Image1, Qt::Key_A);
    QCOMPARE(rig.seams.shell.opened.size(), size_t(3));
}

QTEST_MAIN(WelcomeTest)
#include "welcome_qtest.moc"
