#pragma once
#include <string>

#include "wizard/shell/WizardPage.h"

class PromptLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The page information page: title, information text, template and style.
class frmInfo : public WizardPage {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);
    void Form_Load() override;
    void Form_Unload() override;

    // The last piece of a path: the part after its last separator.
    static std::string StripFileName(const std::string& sPath);

    PromptLabel* labInfo = nullptr;
    QLineEdit* txtPageTitle = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    QComboBox* cboTemplate = nullptr;
    QComboBox* cboStyle = nullptr;
    QPushButton* cmdRestore = nullptr;
    // Stands in place of cboTemplate when there is no template to offer.
    QLabel* labNoTemplate = nullptr;

private:
    void cmdRestore_Click();
    void FillTemplates();
};
