#pragma once
#include <cstdint>

class WizardPage;

// Navigation state: -1 before the first page, 0 to 6 while a page is shown, 7 while the
// wizard finishes.
inline int16_t CurrentPageIndex = -1;
inline WizardPage* CurrentPage = nullptr;

// The one operation that changes the page.
void NavigatePage(int16_t& pageIndex, bool forward);
