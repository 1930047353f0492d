#pragma once
#include <memory>

#include "tests/wizard/shell/support/SaveScreen.h"
#include "wizard/shell/frmMain.h"

// One page in a real frame, shown as the navigation shows it: made in the page area, loaded,
// sized to it. Every Open is a new visit that reads the job settings afresh.
template <class Page>
class PageInFrame {
public:
    PageInFrame() : frame(std::make_unique<frmMain>()) { frame->show(); }
    ~PageInFrame() { delete page; }

    Page* Open() {
        delete page;
        page = new Page(frame->PageArea());
        page->Form_Load();
        page->resize(frame->PageArea()->size());
        page->show();
        return page;
    }

    // A picture of the whole frame for a look by eye.
    bool SaveScreen(const QString& name) const { return ::SaveScreen(*frame, name); }

    std::unique_ptr<frmMain> frame;
    Page* page = nullptr;
};
