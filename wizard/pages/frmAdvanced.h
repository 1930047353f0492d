#pragma once
#include "wizard/shell/WizardPage.h"

// The advanced options page: sizes, limits, stretching and quality.
class frmAdvanced : public WizardPage {
    Q_OBJECT
public:
    explicit frmAdvanced(QWidget* parent = nullptr);
    void Form_Load() override;
    void Form_Unload() override;
};
