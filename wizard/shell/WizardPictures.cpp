#include "wizard/shell/WizardPictures.h"

// A resource file in a static library is only linked in when something registers it; the
// registration has to stand outside every namespace.
static QPixmap Picture(const char* name) {
    static const bool registered = [] {
        Q_INIT_RESOURCE(wizard);
        return true;
    }();
    (void)registered;
    return QPixmap(QString::fromLatin1(name));
}

QPixmap HeaderLogo() { return Picture(":/logo.jpg"); }
QPixmap SmallLogo() { return Picture(":/logo-small.gif"); }
QIcon ProgramIcon() { return QIcon(Picture(":/icon.png")); }
