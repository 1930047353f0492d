#pragma once
#include "wizard/shell/WizardPage.h"

// The generation page: drives the album build, with progress and Cancel.
class frmGenerate : public WizardPage {
    Q_OBJECT
public:
    explicit frmGenerate(QWidget* parent = nullptr);
    void Form_Load() override;
    void Form_Unload() override;
};
