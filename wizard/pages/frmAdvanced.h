#pragma once
#include <cstdint>

#include "wizard/shell/WizardPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The advanced options page: sizes, limits, stretching and quality.
class frmAdvanced : public WizardPage {
    Q_OBJECT
public:
    explicit frmAdvanced(QWidget* parent = nullptr);
    void Form_Load() override;
    void Form_Unload() override;

    // The text of the quality box: its entry, or "100%" while none is selected.
    QString QualityText() const;

    QLineEdit* txtTumbWidth = nullptr;
    QLineEdit* txtTumbHeight = nullptr;
    QCheckBox* chkMaxWidth = nullptr;
    QLineEdit* txtMaxWidth = nullptr;
    QCheckBox* chkMaxHeight = nullptr;
    QLineEdit* txtMaxHeight = nullptr;
    QCheckBox* chkStretch = nullptr;
    QComboBox* cboQuality = nullptr;

private:
    QLabel* AddLabel(const QString& caption, int left, int top, int width, int height, bool bold = false);
    QLineEdit* AddSizeBox(int left, int top, const QString& name);
    QCheckBox* AddCheckBox(int left, int top, const QString& name);
    void LimitRule();
    void chkStretch_Click();

    // The user's last stretch choice, kept while the limits force the box off.
    int16_t intSavedStretch = 0;
};
