#include "wizard/shell/StartUp.h"

#include "wizard/shell/Navigation.h"
#include "wizard/shell/frmMain.h"
#include "wizard/shell/modGeneral.h"

void Main() {
    CurrentPageIndex = -1;
    LoadSettings();
    CurrentPage = nullptr;
    // The frame lives until the program ends.
    auto* frame = new frmMain;
    frame->show();
    NavigatePage(CurrentPageIndex, true);
}
