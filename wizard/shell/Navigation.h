#pragma once
#include <cstdint>

class WizardPage;

// Navigation state: -1 before the first page, 0 to 6 while a page is shown, 7 while the
// wizard finishes.
inline int16_t CurrentPageIndex = -1;
inline WizardPage* CurrentPage = nullptr;

// The one operation that changes the page. The new page is created, loaded, placed, sized
// and shown before the old one is unloaded; stepping forward from the result page (index
// 7) finishes the wizard.
void NavigatePage(int16_t& pageIndex, bool forward);

// The Exit button: asks "Are you sure?" and on Yes ends the program at once, after saving
// and opening the album when the result page is shown.
void ExitWizard();

// The frame's close box: the shown page is unloaded and the program ends, nothing saved.
void CloseWizard();

// The wizard's start: settings loaded, the frame created and shown, page 0 entered.
// From here on the program runs on window events, and the navigation ends it.
void Main();
