#pragma once
#include <QString>

#include "tests/support/TempFolder.h"

// A temporary folder for one test, holding the settings stores (the environment points the
// wizard at them) and whatever folders the test makes. Removed with everything in it.
class Sandbox {
public:
    Sandbox();

    // A folder below the sandbox, made if missing; the path ends without a separator.
    QString Folder(const QString& name) const;
    // The per-user store file, as the wizard saves it.
    QString UserStore() const;

private:
    TempFolder folder;
    QString root = QString::fromLocal8Bit(folder.path().c_str());
};
