#pragma once
#include <memory>

#include "wizard/generator/AlbumBuild.h"
#include "wizard/shell/WizardPage.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The generation page: drives the album build, with progress and Cancel.
class frmGenerate : public WizardPage {
    Q_OBJECT
public:
    explicit frmGenerate(QWidget* parent = nullptr);
    ~frmGenerate() override;
    void Form_Load() override;

    QLabel* labInfo = nullptr;
    QProgressBar* prgStatus = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* tmrGenerate = nullptr;

private:
    void tmrGenerate_Timer();
    void cmdCancel_Click();

    // Set to 1 by the build when it starts, to 0 by Cancel.
    int runFlag = 0;
    std::unique_ptr<AlbumBuild> build;
};

// What the last build could not do: the result page tells the user.
inline AlbumShortfall LastBuildShortfall;
