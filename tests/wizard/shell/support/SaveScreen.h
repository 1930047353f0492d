#pragma once
// Header-only, so that the page and end-to-end tests of other folders use it too.
#include <QDir>
#include <QString>
#include <QWidget>

// Keeps a picture of the window for a person to look at: <test output>/screens/<name>.png.
inline bool SaveScreen(QWidget& window, const QString& name) {
    const QString folder = QStringLiteral(PICTAVO_TEST_OUTPUT_DIR "/screens");
    return QDir().mkpath(folder) && window.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}
