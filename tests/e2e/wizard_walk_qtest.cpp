#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "Pictures.h"
#include "Sandbox.h"
#include "TestSeams.h"
#include "WizardRun.h"
#include "wizard/generator/frmGenerate.h"
#include "wizard/pages/DirectoryPage.h"
#include "wizard/pages/frmAdvanced.h"
#include "wizard/pages/frmInfo.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"
#include "wizard/shell/frmWelcome.h"
#include "wizard/shell/modGeneral.h"
#include <QComboBox>

namespace {

struct Source {
    QString name;
    QSize size;
};

// Every kind the wizard lists, with blanks and quotes in the names, at awkward sizes; and
// files it must pass over.
const QList<Source> Sources{
    {"beach day.jpg", {800, 600}},  {"it's \"quoted\".bmp", {300, 200}}, {"tiny.gif", {64, 48}},
    {"wide shot.jpg", {1000, 300}}, {"tall one.bmp", {200, 900}},        {"x y z.gif", {641, 479}},
    {"odd size.jpg", {35, 39}},
};

QString OutputName(const QString& name) {
    return QString(name).replace(".bmp", ".jpg").replace(".gif", ".jpg");
}

void WriteSources(const QString& folder) {
    for (const Source& source : Sources) {
        const QString path = folder + "/" + source.name;
        if (path.endsWith(".jpg")) WriteJpeg(path, source.size);
        if (path.endsWith(".bmp")) WriteBmp(path, source.size);
        if (path.endsWith(".gif")) WriteGif(path, source.size);
    }
    WriteJpeg(folder + "/.hidden.jpg", QSize(20, 20));
    QFile notes(folder + "/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
}

QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// How the display copies are made, as the advanced options set it.
enum class Copy { Fit, Stretch, KeepSize };

struct Options {
    QSize thumb;
    QSize box;
};

}  // namespace

class WizardWalkTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<TestSeams> seams;
    QString source, target;

    void TypeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6)); }

    void ChooseMode(bool advanced) {
        auto* welcome = Shown<frmWelcome>();
        QVERIFY(welcome);
        Click(advanced ? welcome->optAdvanced : welcome->optSimpel);
        ClickNext();
    }

    void CheckPictures(const Options& options, Copy copy) {
        for (const Source& picture : Sources) {
            const QString name = OutputName(picture.name);
            QCOMPARE(JpegSize(target + "/thumb_" + name), options.thumb);
            const QSize shown = JpegSize(target + "/org_" + name);
            if (copy == Copy::Stretch) QCOMPARE(shown, options.box);
            if (copy == Copy::KeepSize) QCOMPARE(shown, picture.size);
            if (copy == Copy::Fit)
                QVERIFY2(FitsAsExpected(shown, picture.size, options.box),
                         qPrintable(name + QString(" is %1 x %2").arg(shown.width()).arg(shown.height())));
        }
        QVERIFY(!QFile::exists(target + "/thumb_.hidden.jpg"));
        QVERIFY(!QFile::exists(target + "/thumb_notes.txt"));
        const QString list = Read(target + "/photos.js");
        QVERIFY(list.startsWith("var varPictures = new Array();\r\n"));
        QCOMPARE(list.count("\r\n"), Sources.size() + 1);
    }

    // The simple mode up to the generation page, both folders picked in the dialog.
    void WalkSimpleModeToTheBuild() {
        seams->folders = {source.toStdString(), target.toStdString()};
        StartWizard();
        ChooseMode(false);
        auto* sourcePage = Shown<DirectoryPage>();
        QVERIFY(sourcePage);
        Click(sourcePage->cmdBrowse);
        ClickNext();
        QVERIFY(Shown<frmInfo>());
        ClickNext();
        QCOMPARE(CurrentPageIndex, int16_t(4));  // the advanced page is left out
        Click(Shown<DirectoryPage>()->cmdBrowse);
        ClickNext();
    }

    // Next on the result page: saved, the album opened, the program ended.
    void Finish() {
        QVERIFY(WaitForPage(6));
        QVERIFY(MainFrame().cmdNext->isEnabled());
        ClickNext();
        QCOMPARE(seams->endedOnPage, std::vector<int>({7}));
        QCOMPARE(seams->opened, std::vector<std::string>({Settings.StorePath + "index.htm"}));
        QCOMPARE(Settings.StorePath, (target + "/").toStdString());
        QVERIFY(QFile::exists(sandbox->UserStore()));
    }

    // The store read back by the real start-up routine.
    JobSettings Stored() {
        const JobSettings inMemory = Settings;
        Settings = JobSettings{};
        LoadSettings();
        JobSettings stored = Settings;
        Settings = inMemory;
        return stored;
    }

private slots:
    void init() {
        sandbox = std::make_unique<Sandbox>();
        seams = std::make_unique<TestSeams>();
        source = sandbox->Folder("my pictures");
        target = sandbox->Folder("web album");
        WriteSources(source);
        Settings = JobSettings{};
    }

    void cleanup() {
        FinishWizard();
        seams.reset();
        sandbox.reset();
    }

    // Each page as the navigation lays it out: every control stands wholly in the part of the
    // page that shows, as clear of the button bar's rule as the controls are of the left edge
    // (a frame without a caption once made the page end on the style drop-down).
    void everyControlStandsClearOfTheButtonBar() {
        Settings.Advanced = -1;
        const int16_t before[] = {-1, 0, 1, 2, 3, 5};  // not the generation page, which builds
        for (int16_t index : before) {
            if (index != before[0]) FinishWizard();
            StartAt(index);
            const int shownBottom = std::min(CurrentPage->height(), MainFrame().PageArea()->height());
            for (QWidget* control : CurrentPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The controls a user works; a label's box may run on below its text.
                if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus) continue;
                const QString what = QString("page %1: %2 ends at %3, the page shows to %4")
                                         .arg(CurrentPageIndex)
                                         .arg(control->metaObject()->className())
                                         .arg(control->geometry().bottom())
                                         .arg(shownBottom);
                QVERIFY2(control->x() >= Twips(90) - 1, qPrintable(what));
                QVERIFY2(control->geometry().bottom() < shownBottom - Twips(90), qPrintable(what));
            }
        }
    }

    void simpleModeFromWelcomeToResult() {
        WalkSimpleModeToTheBuild();
        QVERIFY(Shown<frmGenerate>());
        QVERIFY(WaitForPage(6));

        const Options simple{{100, 74}, {500, 330}};
        CheckPictures(simple, Copy::Fit);
        // The default style: the thumbnails in album.htm, the entry page index.htm.
        QVERIFY(QFile::exists(target + "/album.htm"));
        QVERIFY(QFile::exists(target + "/photo.htm"));
        QCOMPARE(Read(target + "/album.htm").count("colspan='2'"), Sources.size() / 2);
        Finish();

        const JobSettings stored = Stored();
        QCOMPARE(stored.SourcePath, (source + "/").toStdString());
        QCOMPARE(stored.StorePath, (target + "/").toStdString());
        QCOMPARE(stored.PageTitle, std::string());  // the day's default title is not kept
        QCOMPARE(stored.Template, std::string("dark"));
        QCOMPARE(stored.TemplateType, std::string("Web-album"));
        QCOMPARE(stored.Quality, 70);
        QCOMPARE(int(stored.Advanced), 0);
        QCOMPARE(int(stored.FastAndEasy), -1);
        QCOMPARE(int(stored.OnExit), 1);
    }

    void advancedModeWithEachStyle_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("copy");
        QTest::addColumn<bool>("maxWidth");
        QTest::addColumn<bool>("maxHeight");
        QTest::addColumn<bool>("stretch");
        QTest::newRow("web album, both limits")
            << "Web-album" << 2 << int(Copy::Fit) << true << true << false;
        QTest::newRow("4 columns, stretched")
            << "Single page 4 cols" << 4 << int(Copy::Stretch) << true << true << true;
        QTest::newRow("5 columns, width limit")
            << "Single page 5 cols" << 5 << int(Copy::Fit) << true << false << false;
        QTest::newRow("6 columns, no limit")
            << "Single page 6 cols" << 6 << int(Copy::KeepSize) << false << false << false;
    }

    void advancedModeWithEachStyle() {
        QFETCH(QString, style);
        QFETCH(int, columns);
        QFETCH(int, copy);
        QFETCH(bool, maxWidth);
        QFETCH(bool, maxHeight);
        QFETCH(bool, stretch);
        StartWizard();
        ChooseMode(true);

        TypeInto(Shown<DirectoryPage>()->txtDirectory, source);
        ClickNext();  // the box loses the focus first, which stores the typed path

        auto* info = Shown<frmInfo>();
        QVERIFY(info);
        const QString title = "Holiday \"2026\" & <friends>";
        TypeInto(info->txtPageTitle, title);
        info->txtInfo->setFocus();
        QTest::keyClicks(info->txtInfo, "First line");
        QTest::keyClick(info->txtInfo, Qt::Key_Return);
        QTest::keyClicks(info->txtInfo, "second line");
        info->cboTemplate->setCurrentIndex(info->cboTemplate->findText("light"));
        info->cboStyle->setCurrentIndex(info->cboStyle->findText(style));
        ClickNext();

        auto* advanced = Shown<frmAdvanced>();
        QVERIFY(advanced);
        Options options{{120, 90}, {400, 300}};
        TypeInto(advanced->txtTumbWidth, "120");
        TypeInto(advanced->txtTumbHeight, "90");
        TypeInto(advanced->txtMaxWidth, "400");
        TypeInto(advanced->txtMaxHeight, "300");
        if (maxWidth) Click(advanced->chkMaxWidth);
        if (maxHeight) Click(advanced->chkMaxHeight);
        if (stretch) Click(advanced->chkStretch);
        advanced->cboQuality->setCurrentIndex(advanced->cboQuality->findText("80%"));
        ClickNext();

        QCOMPARE(CurrentPageIndex, int16_t(4));
        TypeInto(Shown<DirectoryPage>()->txtDirectory, target);
        ClickNext();
        QVERIFY(Shown<frmGenerate>());
        QVERIFY(WaitForPage(6));

        // A limit that does not apply bounds nothing.
        if (!maxHeight) options.box.setHeight(100000);
        CheckPictures(options, Copy(copy));
        const bool webAlbum = style == "Web-album";
        const QString thumbnails = Read(target + (webAlbum ? "/album.htm" : "/index.htm"));
        QCOMPARE(thumbnails.count(QString("colspan='%1'").arg(columns)), Sources.size() / columns);
        QVERIFY(thumbnails.contains("First line\nsecond line"));
        QVERIFY(Read(target + "/index.htm").contains(title));
        QCOMPARE(QFile::exists(target + "/album.htm"), webAlbum);
        Finish();

        const JobSettings stored = Stored();
        QCOMPARE(stored.SourcePath, (source + "/").toStdString());
        QCOMPARE(stored.PageTitle, title.toStdString());
        QCOMPARE(stored.PageInfo, std::string("First line\nsecond line"));
        QCOMPARE(stored.Template, std::string("light"));
        QCOMPARE(stored.TemplateType, style.toStdString());
        QCOMPARE(stored.Width, 120);
        QCOMPARE(stored.Height, 90);
        QCOMPARE(stored.PWidth, 400);
        QCOMPARE(stored.PHeight, 300);
        QCOMPARE(stored.Quality, 80);
        QCOMPARE(int(stored.intMaxWidth), maxWidth ? 1 : 0);
        QCOMPARE(int(stored.intMaxHeight), maxHeight ? 1 : 0);
        QCOMPARE(int(stored.intStretch), stretch ? 1 : 0);
        QCOMPARE(int(stored.Advanced), -1);
    }

    // The whole wizard without the mouse: each page opens with its first control focused,
    // access keys step (Alt+P back, Alt+N on with the typed folder checked and stored, Alt+C
    // during the build), and Return presses the focused button.
    void keyboardOnlyFromWelcomeToResult() {
        StartWizard();
        auto key = [](Qt::Key letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), letter, modifiers);
        };
        auto* welcome = Shown<frmWelcome>();
        QVERIFY(welcome);
        QCOMPARE(QApplication::focusWidget(), welcome->optSimpel);
        key(Qt::Key_Space);
        key(Qt::Key_N, Qt::AltModifier);

        QCOMPARE(QApplication::focusWidget(), Shown<DirectoryPage>()->txtDirectory);
        QTest::keyClicks(QApplication::focusWidget(), source);
        key(Qt::Key_N, Qt::AltModifier);
        auto* info = Shown<frmInfo>();
        QVERIFY(info);
        QCOMPARE(Settings.SourcePath, source.toStdString());
        QCOMPARE(QApplication::focusWidget(), info->txtPageTitle);
        key(Qt::Key_P, Qt::AltModifier);
        QCOMPARE(CurrentPageIndex, int16_t(1));
        QCOMPARE(Shown<DirectoryPage>()->txtDirectory->text(), source);
        key(Qt::Key_N, Qt::AltModifier);
        QVERIFY(Shown<frmInfo>());
        key(Qt::Key_N, Qt::AltModifier);

        // A folder typed relative to the wizard's current folder is made whole.
        QCOMPARE(CurrentPageIndex, int16_t(4));
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(target).path()));
        QTest::keyClicks(QApplication::focusWidget(), QFileInfo(target).fileName());
        key(Qt::Key_N, Qt::AltModifier);
        QDir::setCurrent(current);
        QCOMPARE(Settings.StorePath, target.toStdString());
        auto* generation = Shown<frmGenerate>();
        QVERIFY(generation);
        QCOMPARE(QApplication::focusWidget(), generation->cmdCancel);
        WhenReady cancel([&] { return QFile::exists(target + "/thumb_beach day.jpg"); },
                         [&] { key(Qt::Key_C, Qt::AltModifier); });
        QVERIFY(WaitForPage(4));
        QVERIFY(!QFile::exists(target + "/org_beach day.jpg"));
        key(Qt::Key_N, Qt::AltModifier);
        QVERIFY(WaitForPage(6));
        CheckPictures({{100, 74}, {500, 330}}, Copy::Fit);

        // Space unchecks the box; Tab reaches Next past the logo link, Exit and the disabled
        // Previous; Return presses it.
        QCOMPARE(QApplication::focusWidget(), MainFrame().findChild<QCheckBox*>());
        key(Qt::Key_Space);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), MainFrame().cmdNext);
        key(Qt::Key_Return);
        QCOMPARE(seams->endedOnPage, std::vector<int>({7}));
        QVERIFY(seams->opened.empty());
        QCOMPARE(int(Stored().OnExit), 0);
        QCOMPARE(Stored().StorePath, (target + "/").toStdString());
    }

    void cancelledRunReturnsToTheTargetPage() {
        WalkSimpleModeToTheBuild();
        auto* generation = Shown<frmGenerate>();
        QVERIFY(generation);
        WhenReady cancel([&] { return QFile::exists(target + "/thumb_beach day.jpg"); },
                         [&] { QTest::mouseClick(generation->cmdCancel, Qt::LeftButton); });
        QVERIFY(WaitForPage(4));
        QVERIFY(Shown<DirectoryPage>());
        QVERIFY(!MainFrame().cmdPrev->isEnabled());
        QVERIFY(MainFrame().cmdNext->isEnabled());
        QVERIFY(!QFile::exists(sandbox->UserStore()));

        // A new visit is a new build; the pictures of the first are in the way now.
        ClickNext();
        QVERIFY(WaitForPage(6));
        QCOMPARE(seams->messages.size(), size_t(1));
        CheckPictures({{100, 74}, {500, 330}}, Copy::Fit);
        Finish();
    }

    void exitConfirmedDuringARunEndsWithoutSaving() {
        WalkSimpleModeToTheBuild();
        QVERIFY(Shown<frmGenerate>());
        QVERIFY(MainFrame().cmdExit->isEnabled());
        WhenReady exit([&] { return QFile::exists(target + "/thumb_beach day.jpg"); },
                       [&] { QTest::mouseClick(MainFrame().cmdExit, Qt::LeftButton); });
        QVERIFY(QTest::qWaitFor([&] { return !seams->endedOnPage.empty(); }, 120000));
        QCOMPARE(seams->endedOnPage, std::vector<int>({5}));
        QCOMPARE(seams->messages.front().text, std::string("Are you sure?"));
        QCOMPARE(seams->messages.front().title, std::string("Confirm"));
        QVERIFY(seams->messages.front().icon == MsgIcon::Question);
        QVERIFY(!QFile::exists(sandbox->UserStore()));
        // The real end would not come back; this one lets the run finish before the frame goes.
        QVERIFY(WaitForPage(6));
        QVERIFY(!QFile::exists(sandbox->UserStore()));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WizardWalkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wizard_walk_qtest.moc"
