#pragma once
#include <QLabel>

// The small logo of the welcome and result pages; a click on it, or Return or Space while it
// has the focus, opens the home page.
class LogoLink : public QLabel {
public:
    explicit LogoLink(QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
