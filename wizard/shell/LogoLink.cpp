#include "wizard/shell/LogoLink.h"

#include <QMouseEvent>

#include "wizard/shell/WizardPictures.h"
#include "wizard/shell/modExecute.h"

LogoLink::LogoLink(QWidget* parent) : QLabel(parent) {
    setPixmap(SmallLogo());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Pictavo home page"));
}

void LogoLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OpenHomePage();
}
