#pragma once
#include <QWidget>

class LineControl;
class QLabel;
class QPushButton;

// The wizard's frame: header with logo and caption, the page area, the button bar.
// Pages reach the three controls they may touch (labFormFunction, cmdNext, cmdPrev) and
// the welcome page cmdDonate through MainFrame().
class frmMain : public QWidget {
    Q_OBJECT
public:
    // Creating the frame loads it (Form_Load).
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;
    void Form_Load();
    void MDIForm_Resize();
    QWidget* PageArea() const;

    QWidget* frmTop = nullptr;
    QWidget* picHeader = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* labFormFunction = nullptr;
    LineControl* Line3 = nullptr;
    QWidget* frmButtons = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdDonate = nullptr;
    LineControl* Line1 = nullptr;
    QWidget* frmNav = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* pageArea = nullptr;
};

// The frame of the running wizard: the one frmMain that exists.
frmMain& MainFrame();
