#include <QFile>
#include <QRadioButton>
#include <QtTest>

#include "tests/wizard/shell/support/FrameRig.h"
#include "version.h"
#include "wizard/shell/StartUp.h"
#include "wizard/shell/frmWelcome.h"

class MainTest : public QObject {
    Q_OBJECT
private slots:
    void loadsTheStoreThenShowsTheWelcomePage();
};

void MainTest::loadsTheStoreThenShowsTheWelcomePage() {
    StoreSandbox stores;
    FakeSeams seams;
    QDir().mkpath(QFileInfo(stores.UserStore()).path());
    QFile store(stores.UserStore());
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelvaro\\Pictavo]\r\n"
                "\"SourcePath\"=\"/srv/photos\"\r\n"
                "\"Advanced\"=dword:ffffffff\r\n");
    store.close();
    const QByteArray before = [&] {
        QFile again(stores.UserStore());
        again.open(QIODevice::ReadOnly);
        return again.readAll();
    }();
    Settings = JobSettings{};
    CurrentPageIndex = 5;  // Main starts from "no page shown", whatever was there
    SetPageTable({MakePage<frmWelcome>, MakePage<StubPage<1>>, MakePage<StubPage<2>>,
                  MakePage<StubPage<3>>, MakePage<StubPage<4>>, MakePage<StubPage<5>>,
                  MakePage<StubPage<6>>});

    Main();

    std::unique_ptr<frmMain> frame(&MainFrame());
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Pictavo v" PICTAVO_VERSION_TEXT));
    QCOMPARE(CurrentPageIndex, 0);
    auto* welcome = qobject_cast<frmWelcome*>(CurrentPage);
    QVERIFY(welcome && welcome->isVisible());
    // Loaded before the first page: it shows the stored mode.
    QVERIFY(welcome->optAdvanced->isChecked());
    QCOMPARE(Settings.SourcePath, "/srv/photos");
    QCOMPARE(Settings.Quality, 70);
    QCOMPARE(Settings.OnExit, 1);
    QVERIFY(!frame->cmdPrev->isEnabled());
    QVERIFY(frame->cmdDonate->isVisible());
    // Starting writes nothing.
    QFile after(stores.UserStore());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QVERIFY(!QFile::exists(stores.SystemStore()));
    frame.reset();
    CurrentPage = nullptr;
}

QTEST_MAIN(MainTest)
#include "main_qtest.moc"
