#include "Sandbox.h"

#include <QDir>

Sandbox::Sandbox() {
    qputenv("XDG_CONFIG_HOME", Folder("config").toLocal8Bit());
    qputenv("PICTAVO_SYSTEM_CONFIG_DIR", Folder("system").toLocal8Bit());
}

QString Sandbox::Folder(const QString& name) const {
    const QString path = root + "/" + name;
    QDir().mkpath(path);
    return path;
}

QString Sandbox::UserStore() const { return root + "/config/pictavo/user.reg"; }
