#include <QRadioButton>
#include <QtTest>

#include "tests/wizard/shell/support/FrameRig.h"
#include "version.h"
#include "wizard/shell/Navigation.h"
#include "wizard/shell/frmWelcome.h"

class MainTest : public QObject {
    Q_OBJECT
private slots:
    void loadsTheStoreThenShowsTheWelcomePage();
};

void MainTest::loadsTheStoreThenShowsTheWelcomePage() {
    StoreSandbox stores;
    FakeSeams seams;
    WriteBytes(stores.UserFile(),
               UserStoreText("\"SourcePath\"=\"/srv/photos\"\r\n"
                             "\"Advanced\"=dword:ffffffff\r\n"));
    const std::string before = ReadBytes(stores.UserFile());
    Settings = JobSettings{};
    CurrentPageIndex = 5;  // Main starts from "no page shown", whatever was there
    SetPageTable({MakePage<frmWelcome>, MakePage<StubPage<1>>, MakePage<StubPage<2>>, MakePage<StubPage<3>>,
                  MakePage<StubPage<4>>, MakePage<StubPage<5>>, MakePage<StubPage<6>>});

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
    QCOMPARE(ReadBytes(stores.UserFile()), before);
    QVERIFY(!std::filesystem::exists(stores.SystemFile()));
    frame.reset();
    CurrentPage = nullptr;
}

QTEST_MAIN(MainTest)
#include "main_qtest.moc"
