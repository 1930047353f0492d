#pragma once
#include <array>

class QWidget;
class WizardPage;

// Makes the page of one index of the sequence as a child of the page area.
using PageFactory = WizardPage* (*)(QWidget* parent);
// Indices 0 to 6: welcome, image directory, page information, advanced options,
// thumbnail directory, generation, result.
using PageTable = std::array<PageFactory, 7>;

template <class Page>
WizardPage* MakePage(QWidget* parent) {
    return new Page(parent);
}

// The table NavigatePage uses: the program sets the wizard's own, tests their substitutes.
const PageTable& Pages();
void SetPageTable(const PageTable& table);

// The wizard's own pages, in the order of the sequence.
extern const PageTable WizardPages;
