#pragma once
#include <QLabel>

// The small logo of the welcome and result pages; a click on it opens the home page.
class LogoLink : public QLabel {
public:
    explicit LogoLink(QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
