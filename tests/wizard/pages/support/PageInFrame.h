#pragma once
#include <QDir>
#include <memory>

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

    // A picture of the whole frame for a look by eye, under the test output's screens.
    bool SaveScreen(const QString& name) const {
        const QString folder = QStringLiteral(PICTAVO_TEST_OUTPUT_DIR "/screens");
        return QDir().mkpath(folder) && frame->grab().save(folder + "/" + name);
    }

    std::unique_ptr<frmMain> frame;
    Page* page = nullptr;
};
