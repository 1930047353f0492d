#pragma once
#include "wizard/shell/WizardPage.h"

class LogoLink;
class QCheckBox;
class QLabel;

// Page 6: the album is made. The finish reads chkOnExit to decide whether to open it.
class frmResult : public WizardPage {
    Q_OBJECT
public:
    explicit frmResult(QWidget* parent = nullptr);
    void Form_Load() override;

    QLabel* labInfo = nullptr;
    QCheckBox* chkOnExit = nullptr;
    LogoLink* Image1 = nullptr;
};
