#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "platform/ProgramPlaces.h"
#include "tests/wizard/shell/support/FrameRig.h"
#include "tests/wizard/shell/support/Palettes.h"
#include "version.h"
#include "wizard/shell/Contrast.h"
#include "wizard/shell/LineControl.h"
#include "wizard/shell/WizardPictures.h"
#include "wizard/shell/modExecute.h"

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAtTheirDesignedPlaces_data();
    void controlsAtTheirDesignedPlaces();
    void captionsTitleFontAndIcon();
    void fixedSizeWithCloseBoxOnly();
    void layoutFollowsTheFrame();
    void layoutSkipsFailingSteps();
    void donateOpensTheDonationPage();
    void rulesAndLogosReadOnAnyPalette_data();
    void rulesAndLogosReadOnAnyPalette();
};

void FrameTest::controlsAtTheirDesignedPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");  // left, top, width, height inside the parent
    QTest::newRow("imgLogo") << "imgLogo" << QRect(0, 0, 3735, 1035);
    QTest::newRow("labFormFunction size") << "labFormFunction" << QRect(-1, 540, 3750, 390);
    QTest::newRow("cmdExit") << "cmdExit" << QRect(75, 75, 1335, 375);
    QTest::newRow("cmdDonate") << "cmdDonate" << QRect(1470, 75, 1335, 375);
    QTest::newRow("frmNav size") << "frmNav" << QRect(-1, 75, 3300, 450);
    QTest::newRow("cmdPrev") << "cmdPrev" << QRect(510, 15, 1335, 375);
    QTest::newRow("cmdNext") << "cmdNext" << QRect(1890, 15, 1335, 375);
    QTest::newRow("frmTop") << "frmTop" << QRect(0, 0, 9180, 1065);
    QTest::newRow("frmButtons") << "frmButtons" << QRect(0, 6225 - 555, 9180, 555);
}

void FrameTest::controlsAtTheirDesignedPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    FrameRig rig(AllStubPages);
    frmMain& f = rig.Frame();
    const QMap<QString, QWidget*> controls{
        {"imgLogo", f.imgLogo},      {"labFormFunction", f.labFormFunction},
        {"cmdExit", f.cmdExit},      {"cmdDonate", f.cmdDonate},
        {"frmNav", f.frmNav},        {"cmdPrev", f.cmdPrev},
        {"cmdNext", f.cmdNext},      {"frmTop", f.frmTop},
        {"frmButtons", f.frmButtons}};
    const QRect at = controls[name]->geometry();
    // A left of -1: the layout places it from the right edge (tested below).
    if (twips.left() >= 0) QCOMPARE(at.left(), twips.left() / 15);
    QCOMPARE(at.top(), twips.top() / 15);
    QCOMPARE(at.width(), twips.width() / 15);
    QCOMPARE(at.height(), twips.height() / 15);
}

void FrameTest::captionsTitleFontAndIcon() {
    FrameRig rig(AllStubPages);
    frmMain& f = rig.Frame();
    QCOMPARE(f.windowTitle(), QStringLiteral("Pictavo v" PICTAVO_VERSION_TEXT));
    QVERIFY(QString::fromLatin1(PICTAVO_VERSION_TEXT)
                .contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$"))));
    QCOMPARE(f.cmdExit->text(), "Exit");
    QCOMPARE(f.cmdDonate->text(), "&Donate");
    QCOMPARE(f.cmdPrev->text(), "<< &Previous");
    QCOMPARE(f.cmdNext->text(), "&Next >>");
    const QFont caption = f.labFormFunction->font();
    QCOMPARE(caption.family(), "Arial");
    QCOMPARE(caption.pointSizeF(), 15.75);
    QVERIFY(caption.bold());
    // The window's icon is the desktop's, in the sizes drawn from it.
    const QList<QSize> sizes = f.windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(48, 48)) &&
            sizes.contains(QSize(512, 512)));
    QCOMPARE(f.imgLogo->pixmap().size(), QSize(249, 69));
    // The mnemonic reaches the button as a shortcut.
    NavigatePage(CurrentPageIndex, true);
    QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(CurrentPageIndex, 1);
    SaveScreen(f, "frame");
}

void FrameTest::fixedSizeWithCloseBoxOnly() {
    FrameRig rig(AllStubPages);
    frmMain& f = rig.Frame();
    QCOMPARE(f.size(), QSize(9180 / 15, 6225 / 15));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    const Qt::WindowFlags flags = f.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void FrameTest::layoutFollowsTheFrame() {
    FrameRig rig(AllStubPages);
    frmMain& f = rig.Frame();
    NavigatePage(CurrentPageIndex, true);
    const int w = f.frameGeometry().width() * 15;
    const int h = f.frameGeometry().height() * 15;
    f.MDIForm_Resize();
    QCOMPARE(f.picHeader->width(), w / 15);
    const int captionLeft = w - 3750 - 300;
    QCOMPARE(f.labFormFunction->x(), captionLeft / 15);
    // The rule runs from the caption's right edge to 400 twips left of it.
    QCOMPARE(f.Line3->X2(), captionLeft - 400);
    QCOMPARE(f.Line3->X1(), captionLeft - 400 + 3750 + 400);
    QCOMPARE(f.Line3->Y(), 855);
    QCOMPARE(f.frmNav->x(), (w - 3300 - 150) / 15);
    QCOMPARE(CurrentPage->width(), (w + 200) / 15);
    // Never shorter than the page area, which a frame without a caption would make it.
    QCOMPARE(CurrentPage->height(), std::max((h - 555 - 1065 - 200) / 15, f.PageArea()->height()));
    QCOMPARE(f.Line1->X1(), 0);
    QCOMPARE(f.Line1->X2(), 9180);
}

void FrameTest::layoutSkipsFailingSteps() {
    FrameRig rig(AllStubPages);
    frmMain& f = rig.Frame();
    // No page yet: the page steps fail, the others still run.
    f.frmNav->move(0, f.frmNav->y());
    f.MDIForm_Resize();
    QVERIFY(f.frmNav->x() > 0);

    // A caption wider than the frame: its left would be negative, so it stays put, and
    // the rule is still laid out from where the caption is.
    NavigatePage(CurrentPageIndex, true);
    const QPoint captionAt = f.labFormFunction->pos();
    f.labFormFunction->resize(f.width() + 100, f.labFormFunction->height());
    CurrentPage->resize(1, 1);
    f.MDIForm_Resize();
    QCOMPARE(f.labFormFunction->pos(), captionAt);
    QCOMPARE(f.Line3->X2(), captionAt.x() * 15 - 400);
    QVERIFY(CurrentPage->width() > 1 && CurrentPage->height() > 1);
}

void FrameTest::donateOpensTheDonationPage() {
    FrameRig rig(AllStubPages);
    rig.Frame().cmdDonate->click();
    QCOMPARE(rig.seams.shell.opened.size(), size_t(1));
    QCOMPARE(rig.seams.shell.opened[0].target, DonationUrl);
    QVERIFY(QString::fromLatin1(DonationUrl).endsWith("/index.php?pageID=Donate"));
    QCOMPARE(rig.seams.shell.opened[0].workingDirectory, platform::ExecutableDirectory().string());
}

void FrameTest::rulesAndLogosReadOnAnyPalette_data() {
    QTest::addColumn<QString>("palette");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void FrameTest::rulesAndLogosReadOnAnyPalette() {
    QFETCH(QString, palette);
    const PaletteInUse inUse(palette);
    FrameRig rig(AllStubPages);
    frmMain& f = rig.Frame();
    NavigatePage(CurrentPageIndex, true);
    auto ground = [](const QWidget* widget) { return widget->palette().color(widget->backgroundRole()); };
    QVERIFY(ContrastRatio(f.Line3->Colour(), ground(f.picHeader)) >= 3.0);
    QVERIFY(ContrastRatio(f.Line1->Colour(), ground(f.frmButtons)) >= 3.0);

    // Transparent around the mark and the word, and drawn anew at twice the pixels.
    for (const auto& [logo, size] :
         {std::pair{HeaderLogo(1), QSize(249, 69)}, std::pair{SmallLogo(1), QSize(150, 36)}}) {
        const QImage image = logo.toImage();
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1).alpha(), 0);
    }
    for (const auto& [logo, size] :
         {std::pair{HeaderLogo(2), QSize(249, 69)}, std::pair{SmallLogo(2), QSize(150, 36)}}) {
        QCOMPARE(logo.size(), size * 2);
        QCOMPARE(logo.deviceIndependentSize().toSize(), size);
    }
    SaveScreen(f, "frame-" + palette);
}

QTEST_MAIN(FrameTest)
#include "frame_qtest.moc"
