#include "Sandbox.h"

#include <QDir>
#include <cstdlib>

Sandbox::Sandbox() {
    // No "-" in the name: the worker's job line must not meet an option marker in a path.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/pictavo_e2e_XXXXXX";
    root = QString::fromLocal8Bit(mkdtemp(pattern.data()));
    qputenv("XDG_CONFIG_HOME", Folder("config").toLocal8Bit());
    qputenv("PICTAVO_SYSTEM_CONFIG_DIR", Folder("system").toLocal8Bit());
}

Sandbox::~Sandbox() {
    if (root.contains("pictavo_e2e_")) QDir(root).removeRecursively();
}

QString Sandbox::Folder(const QString& name) const {
    const QString path = root + "/" + name;
    QDir().mkpath(path);
    return path;
}

QString Sandbox::UserStore() const { return root + "/config/pictavo/user.reg"; }
