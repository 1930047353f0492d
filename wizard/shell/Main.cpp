#include <QApplication>

#include "wizard/shell/Navigation.h"
#include "wizard/shell/WizardPages.h"
#include "wizard/shell/WizardPictures.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setWindowIcon(ProgramIcon());
    // Ties the windows to the installed desktop entry (its icon and name in task bars).
    app.setDesktopFileName(QStringLiteral("example.kelvaro.Pictavo"));
    SetPageTable(WizardPages);
    Main();
    return app.exec();
}
