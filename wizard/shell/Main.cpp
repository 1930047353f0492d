#include <QApplication>

#include "wizard/shell/StartUp.h"
#include "wizard/shell/WizardPages.h"
#include "wizard/shell/WizardPictures.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setWindowIcon(ProgramIcon());
    SetPageTable(WizardPages);
    Main();
    return app.exec();
}
