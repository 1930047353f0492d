#pragma once
#include "wizard/shell/WizardPage.h"

// The page information page: title, information text, template and style.
class frmInfo : public WizardPage {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);
    void Form_Load() override;
    void Form_Unload() override;
};
