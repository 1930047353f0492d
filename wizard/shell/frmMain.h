#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

// The wizard's frame: header with logo and caption, the page area, the button bar.
// Pages reach the three controls they may touch (labFormFunction, cmdNext, cmdPrev) and
// the welcome page cmdDonate through MainFrame().
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    void Form_Load();
    void MDIForm_Resize();
    QWidget* PageArea() const;

    QLabel* labFormFunction = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdDonate = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
};

// The frame of the running wizard (set by Main).
frmMain& MainFrame();
