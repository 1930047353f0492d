#pragma once
#include <QComboBox>

// A drop-down list that only the mouse changes: it accepts no typing and ignores every key,
// in the box and in its open list, so its text is always one of its entries.
class KeylessComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit KeylessComboBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
