#include "wizard/shell/WizardPictures.h"

#include <QDir>
#include <QGuiApplication>

// A resource file in a static library is only linked in when something registers it; the
// registration has to stand outside every namespace.
static void RegisterPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(wizard);
        return true;
    }();
    (void)registered;
}

static QPixmap Picture(const QString& name) {
    RegisterPictures();
    return QPixmap(name);
}

// The drawing made for the screen's density: twice the pixels on a 2x screen, so that it is
// not scaled up blurred.
static QPixmap Logo(const QString& name, qreal ratio) {
    if (ratio <= 0) ratio = qApp->devicePixelRatio();
    const bool doubled = ratio > 1;
    QPixmap logo = Picture(name + (doubled ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
    logo.setDevicePixelRatio(doubled ? 2 : 1);
    return logo;
}

QPixmap HeaderLogo(qreal ratio) { return Logo(QStringLiteral(":/logo"), ratio); }
QPixmap SmallLogo(qreal ratio) { return Logo(QStringLiteral(":/logo-small"), ratio); }

QIcon ProgramIcon() {
    // Every size drawn, so that neither a title bar nor a task switcher scales a picture up.
    RegisterPictures();
    QIcon icon;
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList(QDir::Files))
        icon.addPixmap(Picture(QStringLiteral(":/icons/") + name));
    return icon;
}
