#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include "support/ControlNames.h"
#include "support/PageInFrame.h"
#include "wizard/pages/WholeNumber.h"
#include "wizard/pages/frmAdvanced.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/frmMain.h"

namespace {

// The settings of a first run, as loading an empty store leaves them.
JobSettings FirstRun() {
    JobSettings job;
    job.Quality = 70;
    job.Width = 100;
    job.Height = 74;
    job.PWidth = 500;
    job.PHeight = 330;
    job.OnExit = 1;
    job.Advanced = -1;
    return job;
}

// A number with a fraction as the user types it, under the user's number format.
QString Typed(int whole, int tenths) {
    return QString::number(whole) + QLocale::system().decimalPoint() + QString::number(tenths);
}

}  // namespace

class AdvancedPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageInFrame<frmAdvanced>> shown;
    frmMain* frame = nullptr;
    frmAdvanced* page = nullptr;

    void Open() { page = shown->Open(); }

    void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6)); }

    void ExpectStretch(bool enabled, bool checked) {
        QCOMPARE(page->chkStretch->isEnabled(), enabled);
        QCOMPARE(page->chkStretch->isChecked(), checked);
    }

private slots:
    void init() {
        Settings = FirstRun();
        shown = std::make_unique<PageInFrame<frmAdvanced>>();
        frame = shown->frame.get();
    }

    void cleanup() {
        shown.reset();
        page = nullptr;
        frame = nullptr;
    }

    void firstRunShowsDefaults() {
        Open();
        QCOMPARE(frame->labFormFunction->text(), QString("Advanced options"));
        QVERIFY(frame->cmdNext->isEnabled());
        QVERIFY(frame->cmdPrev->isEnabled());
        QCOMPARE(page->txtTumbWidth->text(), QString("100"));
        QCOMPARE(page->txtTumbHeight->text(), QString("74"));
        QCOMPARE(page->txtMaxWidth->text(), QString("500"));
        QCOMPARE(page->txtMaxHeight->text(), QString("330"));
        QVERIFY(!page->chkMaxWidth->isChecked());
        QVERIFY(!page->chkMaxHeight->isChecked());
        ExpectStretch(true, false);
        QCOMPARE(page->QualityText(), QString("70%"));
        QCOMPARE(page->cboQuality->count(), 13);
        QCOMPARE(page->cboQuality->itemText(0), QString("5%"));
        QCOMPARE(page->cboQuality->itemText(6), QString("40%"));
        QCOMPARE(page->cboQuality->itemText(12), QString("100%"));

        QVERIFY(shown->SaveScreen("advanced"));
    }

    void qualityThatIsNoEntry() {
        Settings.Quality = 75;
        Open();
        QCOMPARE(page->cboQuality->currentIndex(), -1);
        QCOMPARE(page->QualityText(), QString("100%"));
        page->Form_Unload();
        QCOMPARE(Settings.Quality, 100);
    }

    void loadedLimitsDecideTheStretchBox_data() {
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<int>("stretch");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        // With no limit loaded checked the rule never runs: the stored stretch shows as it is.
        QTest::newRow("no limits, stretch") << 0 << 0 << 1 << true << true;
        QTest::newRow("width only") << 1 << 0 << 0 << false << false;
        QTest::newRow("height only") << 0 << 1 << 0 << false << false;
        QTest::newRow("both, stretch") << 1 << 1 << 1 << true << true;
        QTest::newRow("both, no stretch") << 1 << 1 << 0 << true << false;
    }

    void loadedLimitsDecideTheStretchBox() {
        QFETCH(int, maxWidth);
        QFETCH(int, maxHeight);
        QFETCH(int, stretch);
        Settings.intMaxWidth = static_cast<int16_t>(maxWidth);
        Settings.intMaxHeight = static_cast<int16_t>(maxHeight);
        Settings.intStretch = static_cast<int16_t>(stretch);
        Open();
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        ExpectStretch(enabled, checked);
        page->Form_Unload();
        QCOMPARE(int(Settings.intMaxWidth), maxWidth);
        QCOMPARE(int(Settings.intMaxHeight), maxHeight);
        QCOMPARE(int(Settings.intStretch), checked ? 1 : 0);
    }

    void limitRuleKeepsTheStretchChoice() {
        Open();
        Click(page->chkStretch);
        ExpectStretch(true, true);
        Click(page->chkMaxWidth);  // one limit: forced off
        ExpectStretch(false, false);
        Click(page->chkMaxHeight);  // both: the choice comes back
        ExpectStretch(true, true);
        Click(page->chkMaxHeight);
        ExpectStretch(false, false);
        Click(page->chkMaxWidth);  // none: still off, the choice still kept
        ExpectStretch(false, false);
        Click(page->chkMaxWidth);
        Click(page->chkMaxHeight);
        ExpectStretch(true, true);
        Click(page->chkStretch);  // a new choice is the one kept from now on
        Click(page->chkMaxWidth);
        Click(page->chkMaxWidth);
        ExpectStretch(true, false);
    }

    void stretchLoadedCheckedWithBothLimitsSurvivesOneLimitOff() {
        Settings.intMaxWidth = 1;
        Settings.intMaxHeight = 1;
        Settings.intStretch = 1;
        Open();
        Click(page->chkMaxHeight);
        ExpectStretch(false, false);
        page->Form_Unload();
        QCOMPARE(int(Settings.intStretch), 0);
        Click(page->chkMaxHeight);
        ExpectStretch(true, true);
    }

    // The labels' designed frames cover the controls; clicks must still reach the controls,
    // and a click on a caption beside a box does not toggle it.
    void clicksReachTheControlsUnderTheLabels() {
        Open();
        QWindow* window = frame->windowHandle();
        const auto clickAt = [&](QWidget* widget, QPoint point) {
            QTest::mouseClick(window, Qt::LeftButton, {}, widget->mapTo(frame, point));
        };
        clickAt(page->chkMaxHeight, QPoint(6, 6));
        QVERIFY(page->chkMaxHeight->isChecked());
        clickAt(page->txtTumbHeight, page->txtTumbHeight->rect().center());
        QVERIFY(page->txtTumbHeight->hasFocus());
        clickAt(page->chkStretch, QPoint(page->chkStretch->width() + 30, 6));
        QVERIFY(!page->chkStretch->isChecked());
    }

    void sizeBoxesTakeFiveCharacters() {
        Open();
        for (QLineEdit* box :
             {page->txtTumbWidth, page->txtTumbHeight, page->txtMaxWidth, page->txtMaxHeight}) {
            box->clear();
            QTest::keyClicks(box, "123456");
            QCOMPARE(box->text(), QString("12345"));
        }
    }

    void unloadStoresTheBoxesInWholeNumbers() {
        Open();
        page->txtTumbWidth->setText(Typed(74, 5));
        page->txtTumbHeight->setText(Typed(75, 5));
        page->txtMaxWidth->setText(" 640 ");  // a limit that does not apply is stored too
        page->txtMaxHeight->setText("-20");
        page->cboQuality->setCurrentIndex(page->cboQuality->findText("40%"));
        page->Form_Unload();
        QCOMPARE(Settings.Width, 74);
        QCOMPARE(Settings.Height, 76);
        QCOMPARE(Settings.PWidth, 640);
        QCOMPARE(Settings.PHeight, -20);
        QCOMPARE(Settings.Quality, 40);
    }

    void boxWithoutANumberKeepsTheField() {
        Settings.Width = 120;
        Settings.PHeight = 200;
        Open();
        page->txtTumbWidth->clear();
        page->txtMaxHeight->setText("abc");
        page->Form_Unload();
        QCOMPARE(Settings.Width, 120);
        QCOMPARE(Settings.PHeight, 200);
    }

    void wholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");  // -1 for none
        QTest::addColumn<bool>("valid");
        QTest::newRow("half down to even") << Typed(74, 5) << 74 << true;
        QTest::newRow("half up to even") << Typed(75, 5) << 76 << true;
        QTest::newRow("negative half") << "-" + Typed(2, 5) << -2 << true;
        QTest::newRow("nearest") << Typed(74, 6) << 75 << true;
        QTest::newRow("blanks around") << "  99999 " << 99999 << true;
        QTest::newRow("empty") << "" << -1 << false;
        QTest::newRow("letters") << "12a" << -1 << false;
        QTest::newRow("beyond 32 bits") << "9e99" << -1 << false;
    }

    void wholeNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<int> number = WholeNumber(text);
        QCOMPARE(number.has_value(), valid);
        if (valid) QTEST(*number, "number");
    }

    void storedSizesLongerThanTypingAllowsLoadWhole() {
        Settings.PWidth = 123456;
        Settings.PHeight = -12345;
        Settings.Width = 1000000;
        Open();
        QCOMPARE(page->txtMaxWidth->text(), QString("123456"));
        QCOMPARE(page->txtMaxHeight->text(), QString("-12345"));
        QCOMPARE(page->txtTumbWidth->text(), QString("1000000"));
        page->Form_Unload();
        QCOMPARE(Settings.PWidth, 123456);
        QCOMPARE(Settings.PHeight, -12345);
        QCOMPARE(Settings.Width, 1000000);

        // Typing is still held to five characters: nothing is added to the long value, and
        // once it has been cut down it cannot grow past five again.
        page->txtMaxWidth->setFocus();
        page->txtMaxWidth->end(false);
        QTest::keyClick(page->txtMaxWidth, Qt::Key_7);
        QCOMPARE(page->txtMaxWidth->text(), QString("123456"));
        QTest::keyClick(page->txtMaxWidth, Qt::Key_Backspace);
        QTest::keyClicks(page->txtMaxWidth, "78");
        QCOMPARE(page->txtMaxWidth->text(), QString("12345"));
    }

    void keysPickOnlyEntries() {
        Open();
        QVERIFY(!page->cboQuality->isEditable());
        page->cboQuality->setFocus();
        const struct {
            Qt::Key key;
            const char* quality;
        } steps[] = {{Qt::Key_Down, "80%"}, {Qt::Key_Up, "70%"}, {Qt::Key_Up, "60%"}, {Qt::Key_End, "100%"},
                     {Qt::Key_Home, "5%"},  {Qt::Key_9, "90%"},  {Qt::Key_X, "90%"}};
        for (const auto& step : steps) {
            QTest::keyClick(page->cboQuality, step.key);
            QCOMPARE(page->QualityText(), QString(step.quality));
        }
        page->Form_Unload();
        QCOMPARE(Settings.Quality, 90);
    }

    void everyControlIsNamedAndTheFirstHasTheFocus() {
        Open();
        QCOMPARE(UnnamedControls(*page), QStringList());
        QCOMPARE(page->focusWidget(), page->txtTumbWidth);
    }

    void nothingIsWrittenBeforeUnload() {
        Open();
        Click(page->chkMaxWidth);
        page->txtTumbWidth->setText("42");
        QCOMPARE(int(Settings.intMaxWidth), 0);
        QCOMPARE(Settings.Width, 100);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AdvancedPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "advanced_page_qtest.moc"
