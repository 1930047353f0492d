// Shows one worker message in a modal box and ends when the user has closed it. A program
// of its own so that `process` never loads a GUI library.
#include <QApplication>
#include <QMessageBox>

#include "worker/main/ErrorBox.h"

int main(int argc, char** argv) {
    // Qt reads options such as -display from its arguments; the message is not for Qt.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QMessageBox box;
    worker::SetUpErrorBox(box, argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    box.exec();
    return 0;
}
