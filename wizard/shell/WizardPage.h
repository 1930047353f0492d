#pragma once
#include <QWidget>

// The one way a page plugs into the frame. NavigatePage creates the page, calls Form_Load
// (caption, buttons, controls filled from the job settings), shows it, and later calls
// Form_Unload (controls copied back) before deleting it. Destructors never run either
// handler, so ending the program at once runs no unload.
class WizardPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Form_Load() = 0;
    virtual void Form_Unload() {}
};
