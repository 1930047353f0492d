#include "wizard/shell/frmMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "version.h"
#include "wizard/shell/ButtonKeys.h"
#include "wizard/shell/LineControl.h"
#include "wizard/shell/Navigation.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/WizardPage.h"
#include "wizard/shell/WizardPictures.h"
#include "wizard/shell/modExecute.h"

namespace {

frmMain* existingFrame = nullptr;

// The designed client area and the heights of the two docked bars, in twips.
constexpr int ClientWidth = 9180;
constexpr int ClientHeight = 6225;
constexpr int TopHeight = 1065;
constexpr int ButtonsHeight = 555;

QWidget* WindowColoured(QWidget* box) {
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    return box;
}

QPushButton* Button(const QString& caption, QWidget* parent, int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(TwipsRect(left, top, 1335, 375));
    TakeButtonKeys(button);
    return button;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    existingFrame = this;
    setFixedSize(Twips(ClientWidth), Twips(ClientHeight));
    setFont(PageFont());

    frmTop = WindowColoured(new QWidget(this));
    frmTop->setGeometry(TwipsRect(0, 0, ClientWidth, TopHeight));
    picHeader = WindowColoured(new QWidget(frmTop));
    picHeader->setGeometry(TwipsRect(0, 0, 7980, 1140));
    imgLogo = new QLabel(picHeader);
    imgLogo->setGeometry(TwipsRect(0, 0, 3735, 1035));
    imgLogo->setPixmap(HeaderLogo());
    labFormFunction = new QLabel(picHeader);
    labFormFunction->setGeometry(TwipsRect(4080, 540, 3750, 390));
    labFormFunction->setFont(ArialFont(15.75, true));
    labFormFunction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The rule runs under the caption's letters, so it is drawn over the label.
    Line3 = new LineControl(picHeader, 0, 0, 855);

    pageArea = new QWidget(this);
    pageArea->setGeometry(TwipsRect(0, TopHeight, ClientWidth, ClientHeight - TopHeight - ButtonsHeight));

    frmButtons = new QWidget(this);
    frmButtons->setGeometry(TwipsRect(0, ClientHeight - ButtonsHeight, ClientWidth, ButtonsHeight));
    cmdExit = Button(tr("Exit"), frmButtons, 75, 75);
    cmdDonate = Button(tr("&Donate"), frmButtons, 1470, 75);
    cmdDonate->hide();  // the welcome page shows it while it is shown
    Line1 = new LineControl(frmButtons, 0, ClientWidth, 0);
    frmNav = new QWidget(frmButtons);
    frmNav->setGeometry(TwipsRect(5355, 75, 3300, 450));
    cmdPrev = Button(tr("<< &Previous"), frmNav, 510, 15);
    cmdNext = Button(tr("&Next >>"), frmNav, 1890, 15);
    setTabOrder(cmdExit, cmdDonate);
    setTabOrder(cmdDonate, cmdPrev);
    setTabOrder(cmdPrev, cmdNext);

    connect(cmdNext, &QPushButton::clicked, this, [] { NavigatePage(CurrentPageIndex, true); });
    connect(cmdPrev, &QPushButton::clicked, this, [] { NavigatePage(CurrentPageIndex, false); });
    connect(cmdExit, &QPushButton::clicked, this, [] { ExitWizard(); });
    connect(cmdDonate, &QPushButton::clicked, this, [] { OpenDocument(DonationUrl); });

    Form_Load();
}

frmMain::~frmMain() {
    if (existingFrame == this) existingFrame = nullptr;
}

void frmMain::Form_Load() {
    setWindowTitle(QStringLiteral("Pictavo v" PICTAVO_VERSION_TEXT));
    setWindowIcon(ProgramIcon());
    // Neither resized, minimised nor maximised; the close box stays.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

QWidget* frmMain::PageArea() const { return pageArea; }

void frmMain::MDIForm_Resize() {
    const int w = frameGeometry().width() * TwipsPerPixel;
    const int h = frameGeometry().height() * TwipsPerPixel;
    const int captionWidth = labFormFunction->width() * TwipsPerPixel;
    // A step whose result would be negative is skipped, and the next one runs.
    auto apply = [](int twips, auto&& set) {
        if (twips >= 0) set(twips);
    };

    apply(w, [&](int t) { picHeader->resize(Twips(t), picHeader->height()); });
    apply(w - captionWidth - 300, [&](int t) { labFormFunction->move(Twips(t), labFormFunction->y()); });
    apply(labFormFunction->x() * TwipsPerPixel - 400, [&](int t) { Line3->SetX2(t); });
    apply(Line3->X2() + captionWidth + 400, [&](int t) { Line3->SetX1(t); });
    apply(w - frmNav->width() * TwipsPerPixel - 150, [&](int t) { frmNav->move(Twips(t), frmNav->y()); });
    if (!CurrentPage) return;
    apply(w + 200, [&](int t) { CurrentPage->resize(Twips(t), CurrentPage->height()); });
    // The 200 twips come off a frame with a caption and borders. Where the window has none (no
    // window manager) that would end the page above the button bar and cut off its lowest
    // controls, so the page is never shorter than its area.
    apply(std::max(h - ButtonsHeight - TopHeight - 200, pageArea->height() * TwipsPerPixel),
          [&](int t) { CurrentPage->resize(CurrentPage->width(), Twips(t)); });
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MDIForm_Resize();
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    CloseWizard();
}

frmMain& MainFrame() { return *existingFrame; }
