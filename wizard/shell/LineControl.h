#pragma once
#include <QWidget>

class QColor;

// A horizontal rule given by its end points in twips, like a drawn line of the designer.
class LineControl : public QWidget {
public:
    LineControl(QWidget* parent, int x1, int x2, int y);
    int X1() const { return x1; }
    int X2() const { return x2; }
    int Y() const { return y; }
    void SetX1(int twips);
    void SetX2(int twips);
    // The rule's colour: the palette's dark shade, made to stand out from the ground it is
    // drawn on by at least 3:1 in any palette.
    QColor Colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    int x1;
    int x2;
    int y;
};
