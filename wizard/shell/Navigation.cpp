#include "wizard/shell/Navigation.h"

#include <QCheckBox>
#include <QPushButton>

#include "wizard/shell/JobSettings.h"
#include "wizard/shell/MessageBox.h"
#include "wizard/shell/ProgramEnd.h"
#include "wizard/shell/WizardPage.h"
#include "wizard/shell/WizardPages.h"
#include "wizard/shell/frmMain.h"
#include "wizard/shell/frmResult.h"
#include "wizard/shell/modExecute.h"
#include "wizard/shell/modGeneral.h"

namespace {

constexpr int16_t AdvancedPageIndex = 3;
constexpr int16_t ResultPageIndex = 6;
constexpr int16_t FinishIndex = 7;

// What finishing on the result page does before the program ends: Next there, or Exit.
void SaveAndOpenAlbum() {
    frmMain& frame = MainFrame();
    frame.cmdNext->setEnabled(false);
    frame.cmdExit->setEnabled(false);
    SaveSettings();
    const auto* result = dynamic_cast<frmResult*>(CurrentPage);
    if (result && result->chkOnExit->isChecked()) OpenDocument(Settings.StorePath + "index.htm");
}

void FinishWizard() {
    SaveAndOpenAlbum();
    CurrentPage->Form_Unload();
    MainFrame().hide();
    EndProgram();
}

}  // namespace

void NavigatePage(int16_t& pageIndex, bool forward) {
    WizardPage* leaving = pageIndex > -1 ? CurrentPage : nullptr;
    pageIndex += forward ? 1 : -1;
    // The advanced mode is decided at each step, from the settings as they are now.
    if (pageIndex == AdvancedPageIndex && Settings.Advanced == 0) pageIndex = forward ? 4 : 2;
    if (pageIndex == FinishIndex) {
        FinishWizard();
        return;
    }

    frmMain& frame = MainFrame();
    WizardPage* page = Pages()[pageIndex](frame.PageArea());
    page->Form_Load();
    CurrentPage = page;
    if (pageIndex == 0) frame.cmdPrev->setEnabled(false);
    if (pageIndex == 1) frame.cmdPrev->setEnabled(true);
    page->move(0, 0);
    frame.MDIForm_Resize();
    page->show();

    if (leaving) {
        leaving->Form_Unload();
        leaving->hide();
        // Later, not now: the generation page steps on from inside its own timer event.
        leaving->deleteLater();
    }
}

void ExitWizard() {
    if (Messages().Show("Are you sure?", "Confirm", MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    if (CurrentPageIndex == ResultPageIndex) SaveAndOpenAlbum();
    EndProgram();
}

void CloseWizard() {
    if (CurrentPage) CurrentPage->Form_Unload();
    EndProgram();
}

void Main() {
    CurrentPageIndex = -1;
    LoadSettings();
    CurrentPage = nullptr;
    // The frame lives until the program ends.
    auto* frame = new frmMain;
    frame->show();
    NavigatePage(CurrentPageIndex, true);
}
