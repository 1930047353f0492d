#include "wizard/generator/frmGenerate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "wizard/generator/AlbumBuild.h"
#include "wizard/shell/ButtonKeys.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/MessageBox.h"
#include "wizard/shell/Navigation.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

frmGenerate::frmGenerate(QWidget* parent) : WizardPage(parent) {
    setFont(PageFont());

    labInfo =
        new QLabel(QStringLiteral("Please wait a few moments while Pictavo generates the album."), this);
    labInfo->setGeometry(TwipsRect(105, 165, 8400, 300));

    prgStatus = new QProgressBar(this);
    prgStatus->setGeometry(TwipsRect(105, 900, 8400, 330));
    prgStatus->setValue(0);
    prgStatus->setTextVisible(false);
    prgStatus->setAccessibleName(tr("Progress"));

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setGeometry(TwipsRect(8505 - 1335, 1500, 1335, 375));
    TakeButtonKeys(cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGenerate::cmdCancel_Click);

    tmrGenerate = new QTimer(this);
    tmrGenerate->setInterval(200);
    tmrGenerate->setSingleShot(true);
    connect(tmrGenerate, &QTimer::timeout, this, &frmGenerate::tmrGenerate_Timer);
}

frmGenerate::~frmGenerate() = default;

void frmGenerate::Form_Load() {
    MainFrame().labFormFunction->setText(QStringLiteral("Please wait"));
    MainFrame().cmdNext->setEnabled(false);
    MainFrame().cmdPrev->setEnabled(false);
    cmdCancel->setFocus();

    AlbumWindow window;
    window.AskYesNo = [](const std::string& text, const std::string& title) {
        return Messages().Show(text, title, MsgIcon::Information, MsgButtons::YesNo) == MsgResult::Yes;
    };
    window.ProcessEvents = [] { QCoreApplication::processEvents(); };
    window.ShowProgress = [this](double value, double maximum) {
        prgStatus->setMaximum(static_cast<int>(static_cast<float>(maximum)));
        prgStatus->setValue(static_cast<int>(static_cast<float>(value)));
    };
    window.RunFlag = &runFlag;
    build = std::make_unique<AlbumBuild>(Settings, platform::RunningProgramPlaces(), window);
    build->Prepare();
    // The page is created and loaded in one step, so starting here is starting at creation;
    // the build runs once, after the page has been shown.
    tmrGenerate->start();
}

void frmGenerate::tmrGenerate_Timer() {
    tmrGenerate->stop();
    const bool complete = build->Run();
    LastBuildShortfall = build->Shortfall();
    // The step closes this page: nothing of it may be touched afterwards.
    NavigatePage(CurrentPageIndex, complete);
}

void frmGenerate::cmdCancel_Click() { runFlag = 0; }
