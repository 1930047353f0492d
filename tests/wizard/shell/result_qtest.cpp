#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "tests/wizard/shell/support/FrameRig.h"
#include "wizard/generator/frmGenerate.h"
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
    void whatTheBuildCouldNotDoIsSaid_data();
    void whatTheBuildCouldNotDoIsSaid();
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

void ResultTest::whatTheBuildCouldNotDoIsSaid_data() {
    QTest::addColumn<bool>("noFolder");
    QTest::addColumn<QStringList>("unconverted");
    QTest::addColumn<QStringList>("unwritten");
    QTest::addColumn<QString>("workerNotStarted");
    QTest::addColumn<QString>("said");
    QTest::newRow("one picture")
        << false << QStringList{"broken.jpg"} << QStringList{} << QString()
        << "Pictavo has created your album, but not all of it. 1 picture could not be "
           "converted and is left out: broken.jpg.";
    QTest::newRow("many pictures and a page")
        << false << QStringList{"a.jpg", "b.gif", "c.bmp", "d.jpg", "e.jpg", "f.jpg"}
        << QStringList{"photos.js"} << QString()
        << "Pictavo has created your album, but not all of it. 6 pictures could not be converted and are "
           "left "
           "out: a.jpg, b.gif, c.bmp, d.jpg and 2 more. These files of the album could not be written and "
           "keep "
           "their older version, if any: photos.js.";
    QTest::newRow("a worker that cannot start")
        << false << QStringList{"a.jpg", "b.gif"} << QStringList{}
        << "/opt/pictavo/process: Permission denied"
        << "Pictavo has created your album, but not all of it. 2 pictures could not be converted and are "
           "left out: a.jpg, b.gif. The worker that converts the pictures could not be started: "
           "/opt/pictavo/process: Permission denied.";
    QTest::newRow("no folder")
        << true << QStringList{} << QStringList{} << QString()
        << "Pictavo could not create your album: no folder was chosen for the pictures "
           "or for the album, so nothing was written.";
}

void ResultTest::whatTheBuildCouldNotDoIsSaid() {
    QFETCH(bool, noFolder);
    QFETCH(QStringList, unconverted);
    QFETCH(QStringList, unwritten);
    QFETCH(QString, workerNotStarted);
    QFETCH(QString, said);
    LastBuildShortfall = {noFolder, {}, {}, workerNotStarted.toStdString()};
    for (const QString& name : unconverted) LastBuildShortfall.unconverted.push_back(name.toStdString());
    for (const QString& name : unwritten) LastBuildShortfall.unwritten.push_back(name.toStdString());
    FrameRig rig(ResultLast);
    frmResult& page = ShowResult();
    LastBuildShortfall = {};
    QCOMPARE(page.labInfo->text(),
             said + "\n\r\n\rThanks for using Pictavo. Press Exit or Next to close the application.");
    // The check box stands below the longer text.
    QVERIFY(page.chkOnExit->y() >= page.labInfo->y() + page.labInfo->heightForWidth(page.labInfo->width()));
    SaveScreen(rig.Frame(), "result-" + QString(QTest::currentDataTag()).replace(' ', '-'));
}

QTEST_MAIN(ResultTest)
#include "result_qtest.moc"
