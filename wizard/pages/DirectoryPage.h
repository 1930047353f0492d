#pragma once
#include <string>

#include "wizard/shell/JobSettings.h"
#include "wizard/shell/WizardPage.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What tells the two directory pages apart.
struct DirectoryPageKind {
    std::string JobSettings::*field;
    const char* caption;
    const char* opening;
    const char* prompt;
    const char* dialogTitle;
    unsigned dialogFlags;
};

// A page on which the user names a directory, by typing it or in the folder dialog.
class DirectoryPage : public WizardPage {
    Q_OBJECT
public:
    void Form_Load() override;

    QLabel* labInfo = nullptr;
    QLineEdit* txtDirectory = nullptr;
    QPushButton* cmdBrowse = nullptr;

protected:
    DirectoryPage(QWidget* parent, const DirectoryPageKind& kind);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string& Field() const;
    void cmdBrowse_Click();
    void txtDirectory_Change();
    void txtDirectory_LostFocus();

    const DirectoryPageKind& kind;
};
