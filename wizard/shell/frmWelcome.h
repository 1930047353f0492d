#pragma once
#include "wizard/shell/WizardPage.h"

class LogoLink;
class QLabel;
class QRadioButton;

// Page 0: greets the user and offers the simple and the advanced mode.
class frmWelcome : public WizardPage {
    Q_OBJECT
public:
    explicit frmWelcome(QWidget* parent = nullptr);
    void Form_Load() override;
    void Form_Unload() override;

    QLabel* labInfo = nullptr;
    QRadioButton* optSimpel = nullptr;
    QRadioButton* optAdvanced = nullptr;
    LogoLink* Image1 = nullptr;
};
