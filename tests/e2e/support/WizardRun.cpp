#include "WizardRun.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "wizard/shell/Navigation.h"
#include "wizard/shell/WizardPage.h"
#include "wizard/shell/WizardPages.h"
#include "wizard/shell/frmMain.h"

void StartWizard() {
    SetPageTable(WizardPages);
    Main();
    // Focus moves only in the active window; the directory pages act when it leaves a box.
    MainFrame().activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(&MainFrame()), "the wizard window never became active");
}

void StartAt(int16_t index) {
    SetPageTable(WizardPages);
    CurrentPage = nullptr;
    auto* frame = new frmMain;
    frame->show();
    CurrentPageIndex = index;
    NavigatePage(CurrentPageIndex, true);
}

void FinishWizard() {
    delete &MainFrame();
    CurrentPage = nullptr;
    CurrentPageIndex = -1;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ClickNext() { QTest::mouseClick(MainFrame().cmdNext, Qt::LeftButton); }

void ClickPrevious() { QTest::mouseClick(MainFrame().cmdPrev, Qt::LeftButton); }

bool WaitForPage(int16_t index, int milliseconds) {
    return QTest::qWaitFor([&] { return CurrentPageIndex == index; }, milliseconds);
}

WhenReady::WhenReady(std::function<bool()> condition, std::function<void()> action) {
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, this, [this, condition, action] {
        if (done || !condition()) return;
        done = true;
        poll.stop();
        action();
    });
    poll.start();
}
