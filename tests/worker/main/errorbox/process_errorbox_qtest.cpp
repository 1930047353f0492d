// The box the worker's helper shows: modal, titled "Error", an exclamation icon, one OK.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "worker/main/ErrorBox.h"

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void standsModallyUntilOkIsClicked() {
        QMessageBox box;
        worker::SetUpErrorBox(box, QStringLiteral("No input file defined."));
        QCOMPARE(box.windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box.text(), QStringLiteral("No input file defined."));
        QCOMPARE(box.icon(), QMessageBox::Warning);
        QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.buttons().size(), 1);

        QWidget* shownModally = nullptr;
        QTimer::singleShot(0, [&] {
            shownModally = QApplication::activeModalWidget();
            box.button(QMessageBox::Ok)->click();
        });
        int result = box.exec();
        QCOMPARE(shownModally, &box);
        QCOMPARE(result, int(QMessageBox::Ok));
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "process_errorbox_qtest.moc"
