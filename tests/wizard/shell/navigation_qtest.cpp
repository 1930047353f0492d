#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "platform/ProgramPlaces.h"
#include "tests/wizard/shell/support/FrameRig.h"
#include "wizard/pages/frmStoreDir.h"
#include "wizard/shell/frmResult.h"
#include "wizard/shell/modExecute.h"
#include "wizard/shell/modGeneral.h"

namespace {

const PageTable StubsAndResult = {MakePage<StubPage<0>>, MakePage<StubPage<1>>, MakePage<StubPage<2>>,
                                  MakePage<StubPage<3>>, MakePage<StubPage<4>>, MakePage<StubPage<5>>,
                                  MakePage<frmResult>};

bool Logged(const std::string& entry) {
    return std::find(PageLog.begin(), PageLog.end(), entry) != PageLog.end();
}

// Steps forward the way the wizard does until the given page is shown.
void WalkTo(int16_t index) {
    while (CurrentPageIndex < index) NavigatePage(CurrentPageIndex, true);
}

}  // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void sequenceForwardAndBack_data();
    void sequenceForwardAndBack();
    void newPageIsShownBeforeOldIsUnloaded();
    void previousOnPageOneAndNextAgain();
    void cancelledRunLeavesPreviousDisabled();
    void exitAnswers_data();
    void exitAnswers();
    void exitEndsAtOnceInsideARun();
    void finish_data();
    void finish();
    void closeBoxUnloadsWithoutSaving();
    void documentUrls_data();
    void documentUrls();
};

void NavigationTest::sequenceForwardAndBack_data() {
    QTest::addColumn<int>("advanced");
    QTest::addColumn<QList<int>>("forward");
    QTest::addColumn<QList<int>>("back");
    QTest::newRow("simple") << 0 << QList<int>{0, 1, 2, 4, 5} << QList<int>{2, 1, 0};
    QTest::newRow("advanced") << -1 << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{3, 2, 1, 0};
    QTest::newRow("any non-zero") << 7 << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{3, 2, 1, 0};
}

void NavigationTest::sequenceForwardAndBack() {
    QFETCH(int, advanced);
    QFETCH(QList<int>, forward);
    QFETCH(QList<int>, back);
    FrameRig rig(AllStubPages);
    Settings.Advanced = static_cast<int16_t>(advanced);

    QList<int> shown;
    NavigatePage(CurrentPageIndex, true);
    shown << CurrentPageIndex;
    while (CurrentPageIndex < 4) {
        rig.Next();
        shown << CurrentPageIndex;
    }
    QList<int> backwards;
    while (rig.Frame().cmdPrev->isEnabled()) {
        rig.Previous();
        backwards << CurrentPageIndex;
    }
    QCOMPARE(backwards, back);
    while (rig.Frame().cmdNext->isEnabled()) rig.Next();
    shown << CurrentPageIndex;

    QCOMPARE(shown, forward);
    QCOMPARE(Logged("load 3"), advanced != 0);
    QCOMPARE(static_cast<QWidget*>(CurrentPage)->parentWidget(), rig.Frame().PageArea());
}

void NavigationTest::newPageIsShownBeforeOldIsUnloaded() {
    FrameRig rig(AllStubPages);
    NavigatePage(CurrentPageIndex, true);
    QPointer<WizardPage> first = CurrentPage;
    rig.Next();
    QCOMPARE(PageLog, (std::vector<std::string>{"load 0", "show 0", "load 1", "show 1", "unload 0"}));
    QVERIFY(first && first->isHidden());
    FrameRig::DropLeftPages();
    QVERIFY(!first);
    QCOMPARE(PageLog.back(), "delete 0");
    QVERIFY(CurrentPage->isVisible());
    QCOMPARE(CurrentPage->pos(), QPoint(0, 0));
    // Sized by the frame's layout: 200 twips wider than the frame, the bars' and 200 more
    // twips less high, but never less high than the page area.
    const QRect outer = rig.Frame().frameGeometry();
    QCOMPARE(CurrentPage->width(), (outer.width() * 15 + 200) / 15);
    QCOMPARE(CurrentPage->height(),
             std::max((outer.height() * 15 - 555 - 1065 - 200) / 15, rig.Frame().PageArea()->height()));
}

void NavigationTest::previousOnPageOneAndNextAgain() {
    FrameRig rig(AllStubPages);
    NavigatePage(CurrentPageIndex, true);
    QVERIFY(!rig.Frame().cmdPrev->isEnabled());
    rig.Next();
    QVERIFY(rig.Frame().cmdPrev->isEnabled());
    rig.Previous();
    QCOMPARE(CurrentPageIndex, 0);
    QVERIFY(!rig.Frame().cmdPrev->isEnabled());
    rig.Next();
    QCOMPARE(CurrentPageIndex, 1);
    QVERIFY(rig.Frame().cmdPrev->isEnabled());
}

void NavigationTest::cancelledRunLeavesPreviousDisabled() {
    PageTable pages = AllStubPages;
    pages[4] = MakePage<frmStoreDir>;
    FrameRig rig(pages);
    Settings.StorePath = "/tmp";
    WalkTo(5);
    QVERIFY(!rig.Frame().cmdPrev->isEnabled());
    NavigatePage(CurrentPageIndex, false);
    QCOMPARE(CurrentPageIndex, 4);
    QVERIFY(qobject_cast<frmStoreDir*>(CurrentPage));
    QVERIFY(!rig.Frame().cmdPrev->isEnabled());
    QVERIFY(rig.Frame().cmdNext->isEnabled());
}

void NavigationTest::exitAnswers_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("yes");
    for (int page = 0; page <= 6; ++page) {
        QTest::addRow("page %d, no", page) << page << false;
        QTest::addRow("page %d, yes", page) << page << true;
    }
}

void NavigationTest::exitAnswers() {
    QFETCH(int, page);
    QFETCH(bool, yes);
    FrameRig rig(StubsAndResult);
    Settings.Advanced = -1;
    Settings.StorePath = "/albums/summer/";
    WalkTo(static_cast<int16_t>(page));
    PageLog.clear();
    rig.seams.messages.answer = yes ? MsgResult::Yes : MsgResult::No;

    // Exit stays usable while the album is being made, where the page disables the rest.
    rig.Exit();

    QCOMPARE(rig.seams.messages.shown.size(), size_t(1));
    const ShownMessage& box = rig.seams.messages.shown[0];
    QCOMPARE(box.text, "Are you sure?");
    QCOMPARE(box.title, "Confirm");
    QVERIFY(box.icon == MsgIcon::Question && box.buttons == MsgButtons::YesNo);
    QCOMPARE(CurrentPageIndex, page);
    QVERIFY(PageLog.empty());  // no unload handler, whatever the answer
    QCOMPARE(rig.seams.end.ends, yes ? 1 : 0);
    const bool finished = yes && page == 6;
    QCOMPARE(rig.stores.Untouched(), !finished);
    QCOMPARE(rig.Frame().cmdExit->isEnabled(), !finished);
    if (finished) {
        QVERIFY(!rig.Frame().cmdNext->isEnabled());
        QCOMPARE(rig.seams.shell.opened.size(), size_t(1));
        QCOMPARE(rig.seams.shell.opened[0].target, "/albums/summer/index.htm");
    } else {
        QVERIFY(rig.seams.shell.opened.empty());
    }
}

// The real program end, seen from outside: Yes on Exit while a run is processing events
// inside its timer event ends the process there and then.
void NavigationTest::exitEndsAtOnceInsideARun() {
    // The child ends without any clean-up, so the stores it sees lie in a sandbox of ours.
    StoreSandbox stores;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--exit-inside-run")});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QByteArray said = child.readAllStandardOutput();
    QVERIFY2(said.contains("run started") && !said.contains("returned"), said.constData());
    QVERIFY(stores.Untouched());
}

static int ExitInsideRun(int argc, char** argv) {
    QApplication app(argc, argv);
    AnsweringMessages yes;
    yes.answer = MsgResult::Yes;
    SetMessages(&yes);
    QTimer::singleShot(0, [] {
        std::puts("run started");
        std::fflush(stdout);
        QTimer::singleShot(0, [] { ExitWizard(); });
        QCoreApplication::processEvents();  // where the build would look for a Cancel
        std::puts("returned");
    });
    app.exec();
    return 3;
}

void NavigationTest::finish_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("album opened") << true;
    QTest::newRow("nothing opened") << false;
}

void NavigationTest::finish() {
    QFETCH(bool, open);
    FrameRig rig(StubsAndResult);
    Settings.StorePath = "/albums/summer/";
    WalkTo(6);
    auto* result = qobject_cast<frmResult*>(CurrentPage);
    QVERIFY(result);
    if (!open) QTest::mouseClick(result->chkOnExit, Qt::LeftButton);
    QCOMPARE(result->chkOnExit->isChecked(), open);

    rig.Next();

    QCOMPARE(CurrentPageIndex, 7);
    QVERIFY(!rig.Frame().cmdNext->isEnabled() && !rig.Frame().cmdExit->isEnabled());
    QVERIFY(rig.Frame().isHidden());
    QCOMPARE(rig.seams.end.ends, 1);
    QVERIFY(std::filesystem::exists(rig.stores.UserFile()));
    if (open) {
        QCOMPARE(rig.seams.shell.opened.size(), size_t(1));
        QCOMPARE(rig.seams.shell.opened[0].target, "/albums/summer/index.htm");
        QCOMPARE(rig.seams.shell.opened[0].workingDirectory, platform::ExecutableDirectory().string());
    } else {
        QVERIFY(rig.seams.shell.opened.empty());
    }

    // The next run shows the box as it was left.
    Settings = JobSettings{};
    LoadSettings();
    QCOMPARE(Settings.OnExit, open ? 1 : 0);
    QCOMPARE(Settings.StorePath, "/albums/summer/");
}

void NavigationTest::closeBoxUnloadsWithoutSaving() {
    FrameRig rig(StubsAndResult);
    WalkTo(2);
    PageLog.clear();
    rig.Frame().close();
    QCOMPARE(PageLog, std::vector<std::string>{"unload 2"});
    QCOMPARE(rig.seams.end.ends, 1);
    QVERIFY(rig.stores.Untouched());
    QVERIFY(rig.seams.shell.opened.empty());
}

void NavigationTest::documentUrls_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("url");
    QTest::newRow("donation page") << QString::fromLatin1(DonationUrl) << QString::fromLatin1(DonationUrl);
    QTest::newRow("home page") << QString::fromLatin1(HomePageUrl) << QString::fromLatin1(HomePageUrl);
    QTest::newRow("album with a blank") << "/tmp/my album/index.htm"
                                        << "file:///tmp/my%20album/index.htm";
    QTest::newRow("non-ASCII") << QString::fromUtf8("/tmp/Fotos \xc3\xa4/index.htm")
                               << "file:///tmp/Fotos%20%C3%A4/index.htm";
    QTest::newRow("relative")
        << "album/index.htm"
        << QUrl::fromLocalFile(QDir::current().filePath("album/index.htm")).toString(QUrl::FullyEncoded);
}

void NavigationTest::documentUrls() {
    QFETCH(QString, target);
    QFETCH(QString, url);
    QCOMPARE(DocumentUrl(target.toStdString()).toString(QUrl::FullyEncoded), url);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--exit-inside-run") return ExitInsideRun(1, argv);
    QApplication app(argc, argv);
    NavigationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "navigation_qtest.moc"
