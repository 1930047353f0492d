#include "wizard/shell/WizardPictures.h"

#include <QDir>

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

QPixmap HeaderLogo() { return Picture(":/logo.jpg"); }
QPixmap SmallLogo() { return Picture(":/logo-small.gif"); }

QIcon ProgramIcon() {
    // Every size drawn, so that neither a title bar nor a task switcher scales a picture up.
    RegisterPictures();
    QIcon icon;
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList(QDir::Files))
        icon.addPixmap(Picture(QStringLiteral(":/icons/") + name));
    return icon;
}
