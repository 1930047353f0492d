#pragma once
#include <QString>

// A temporary folder for one test, holding the settings stores (the environment points the
// wizard at them) and whatever folders the test makes. Removed with everything in it.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // A folder below the sandbox, made if missing; the path ends without a separator.
    QString Folder(const QString& name) const;
    // The per-user store file, as the wizard saves it.
    QString UserStore() const;

private:
    QString root;
};
