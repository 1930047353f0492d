#pragma once
// A running wizard for page and navigation tests: the settings stores in a sandbox, the
// fake seams, fresh job settings and a shown, active frame with a page table of the test's
// choice. Header-only, shared with the page tests of another folder.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/wizard/shell/support/SaveScreen.h"
#include "tests/wizard/shell/support/SeamFakes.h"
#include "tests/wizard/shell/support/StoreSandbox.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/Navigation.h"
#include "wizard/shell/WizardPage.h"
#include "wizard/shell/WizardPages.h"
#include "wizard/shell/frmMain.h"
#include "wizard/shell/modGeneral.h"

// What the stand-in pages did, in order: "load 2", "show 2", "unload 2", "delete 2".
inline std::vector<std::string> PageLog;

// Stands in for a page of the sequence; the buttons are set as the real page sets them.
template <int Index>
class StubPage : public WizardPage {
public:
    explicit StubPage(QWidget* parent) : WizardPage(parent) {}
    ~StubPage() override { PageLog.push_back("delete " + std::to_string(Index)); }
    void Form_Load() override {
        PageLog.push_back("load " + std::to_string(Index));
        frmMain& frame = MainFrame();
        frame.labFormFunction->setText(QStringLiteral("Stub %1").arg(Index));
        const bool generating = Index == 5;
        if (Index != 4) frame.cmdPrev->setEnabled(!generating);
        frame.cmdNext->setEnabled(!generating);
    }
    void Form_Unload() override { PageLog.push_back("unload " + std::to_string(Index)); }

protected:
    void showEvent(QShowEvent*) override { PageLog.push_back("show " + std::to_string(Index)); }
};

inline const PageTable AllStubPages = {MakePage<StubPage<0>>, MakePage<StubPage<1>>, MakePage<StubPage<2>>,
                                       MakePage<StubPage<3>>, MakePage<StubPage<4>>, MakePage<StubPage<5>>,
                                       MakePage<StubPage<6>>};

// A frame made the way Main makes it, over the settings of a first run.
class FrameRig {
public:
    explicit FrameRig(const PageTable& pages) {
        Settings = JobSettings{};
        LoadSettings();  // from the empty sandbox: the first run's values
        CurrentPageIndex = -1;
        CurrentPage = nullptr;
        PageLog.clear();
        SetPageTable(pages);
        frame = std::make_unique<frmMain>();
        frame->show();
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get())) qWarning("the frame did not become active");
    }
    ~FrameRig() {
        frame.reset();
        CurrentPage = nullptr;
        CurrentPageIndex = -1;
    }
    FrameRig(const FrameRig&) = delete;
    FrameRig& operator=(const FrameRig&) = delete;

    frmMain& Frame() { return *frame; }
    void Next() { QTest::mouseClick(frame->cmdNext, Qt::LeftButton); }
    void Previous() { QTest::mouseClick(frame->cmdPrev, Qt::LeftButton); }
    void Exit() { QTest::mouseClick(frame->cmdExit, Qt::LeftButton); }
    // Deletes the pages that were left.
    static void DropLeftPages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    StoreSandbox stores;
    FakeSeams seams;

private:
    std::unique_ptr<frmMain> frame;
};
