#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "Pictures.h"
#include "Sandbox.h"
#include "TestSeams.h"
#include "WizardRun.h"
#include "tests/wizard/shell/support/SaveScreen.h"
#include "wizard/generator/frmGenerate.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/frmMain.h"

namespace {

const char* const Question =
    "There are already image files stored in the target directory. Should they be removed?";

QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

bool Exists(const QString& folder, const QString& name) { return QFile::exists(folder + "/" + name); }

void Touch(const QString& folder, const QString& name) {
    QFile file(folder + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
}

}  // namespace

// The generation page in the real frame, driving the real build with the real worker.
class GeneratePageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Sandbox> sandbox;
    std::unique_ptr<TestSeams> seams;
    QString source, target;
    QList<int> progressValues;
    int progressMaximum = -1;

    // Opens the page as Next on the target directory page does, and watches its progress.
    frmGenerate* Open() {
        Settings.SourcePath = source.toStdString();
        Settings.StorePath = target.toStdString();
        StartAt(4);
        auto* page = Shown<frmGenerate>();
        if (!page) return nullptr;
        connect(page->prgStatus, &QProgressBar::valueChanged, this, [this, page](int value) {
            progressValues << value;
            progressMaximum = page->prgStatus->maximum();
        });
        return page;
    }

    int Questions() const {
        return int(std::count_if(seams->messages.begin(), seams->messages.end(),
                                 [](const auto& message) { return message.text == Question; }));
    }

private slots:
    void init() {
        sandbox = std::make_unique<Sandbox>();
        seams = std::make_unique<TestSeams>();
        source = sandbox->Folder("pictures");
        target = sandbox->Folder("album");
        progressValues.clear();
        progressMaximum = -1;
        Settings = JobSettings{};
        Settings.Template = "light";
        Settings.TemplateType = "Web-album";
        // Values of an earlier advanced run: the simple mode replaces them.
        Settings.Quality = 40;
        Settings.Width = 20;
        Settings.Height = 20;
        Settings.PWidth = 50;
        Settings.PHeight = 50;
        Settings.intStretch = 1;
    }

    void cleanup() {
        FinishWizard();
        seams.reset();
        sandbox.reset();
    }

    void pageDrivesTheBuildToTheResultPage() {
        WriteJpeg(source + "/first.jpg", QSize(640, 480));
        WriteBmp(source + "/second.bmp", QSize(120, 90));
        frmGenerate* page = Open();
        QVERIFY(page);
        QCOMPARE(MainFrame().labFormFunction->text(), QString("Please wait"));
        QVERIFY(!MainFrame().cmdNext->isEnabled());
        QVERIFY(!MainFrame().cmdPrev->isEnabled());
        QVERIFY(MainFrame().cmdExit->isEnabled());
        QCOMPARE(page->labInfo->text(),
                 QString("Please wait a few moments while Pictavo generates the album."));
        QCOMPARE(page->cmdCancel->text(), QString("&Cancel"));
        // The simple mode's fixed values are set when the page loads.
        QCOMPARE(Settings.Quality, 70);
        QCOMPARE(Settings.Width, 100);
        QCOMPARE(Settings.Height, 74);
        QCOMPARE(Settings.PWidth, 500);
        QCOMPARE(Settings.PHeight, 330);
        QCOMPARE(int(Settings.intStretch), 0);
        bool saved = false;
        WhenReady screen([&] { return Exists(target, "org_first.jpg"); },
                         [&] { saved = SaveScreen(MainFrame(), "generate"); });

        QVERIFY(WaitForPage(6));
        QVERIFY(saved);
        QCOMPARE(Questions(), 0);  // an empty target asks nothing
        QCOMPARE(progressMaximum, 3);
        QCOMPARE(progressValues, QList<int>({1, 2, 3}));
        QCOMPARE(Settings.SourcePath, (source + "/").toStdString());
        QCOMPARE(Settings.StorePath, (target + "/").toStdString());
        QCOMPARE(Lines(target + "/photos.js"),
                 QStringList({"var varPictures = new Array();", "varPictures[0] = 'org_first.jpg'",
                              "varPictures[1] = 'org_second.jpg'"}));
        QCOMPARE(JpegSize(target + "/thumb_second.jpg"), QSize(100, 74));
        QCOMPARE(JpegSize(target + "/org_first.jpg"), QSize(440, 330));
        QCOMPARE(JpegSize(target + "/org_second.jpg"), QSize(120, 90));
    }

    void questionAndDeletion_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("left");
        const QStringList others{"old.bmp", "old.jpeg", "old.emf"};
        QTest::newRow("only pictures that are never deleted") << others << true << true << others;
        const QStringList album{"page.htm", "old.jpg", "old.gif", "script.js", "notes.txt"};
        QTest::newRow("No deletes nothing") << album << false << true << album;
        QTest::newRow("Yes deletes pages, jpg, gif and js")
            << album << true << true << QStringList{"notes.txt"};
        QTest::newRow("no picture, no question") << QStringList{"index.htm", "photos.js"} << true << false
                                                 << QStringList{"index.htm", "photos.js"};
    }

    void questionAndDeletion() {
        QFETCH(QStringList, present);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(QStringList, left);
        for (const QString& name : present) Touch(target, name);
        seams->answerToQuestion = answerYes ? MsgResult::Yes : MsgResult::No;
        QVERIFY(Open());
        QVERIFY(WaitForPage(6));
        QCOMPARE(Questions(), asked ? 1 : 0);
        if (asked) {
            const auto& message = seams->messages.front();
            QCOMPARE(message.title, std::string("Question"));
            QVERIFY(message.icon == MsgIcon::Information);
            QVERIFY(message.buttons == MsgButtons::YesNo);
        }
        for (const QString& name : present) QCOMPARE(Exists(target, name), left.contains(name));
        // What survives was left alone, not rewritten.
        for (const QString& name : left) {
            if (name.endsWith(".htm") || name.endsWith(".js")) continue;
            QFile file(target + "/" + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        }
    }

    void targetThatIsTheSourceKeepsTheUsersPictures() {
        WriteJpeg(source + "/one.jpg", QSize(200, 150));
        WriteGif(source + "/two.gif", QSize(64, 48));
        WriteBmp(source + "/three.bmp", QSize(80, 60));
        target = source + "/";
        seams->answerToQuestion = MsgResult::Yes;
        QVERIFY(Open());
        QVERIFY(WaitForPage(6));
        QCOMPARE(Questions(), 1);
        QVERIFY(Exists(source, "one.jpg"));
        QVERIFY(Exists(source, "two.gif"));
        QVERIFY(Exists(source, "three.bmp"));
        QCOMPARE(JpegSize(source + "/org_one.jpg"), QSize(200, 150));
        QCOMPARE(JpegSize(source + "/thumb_two.jpg"), QSize(100, 74));
        QCOMPARE(JpegSize(source + "/org_three.jpg"), QSize(80, 60));
    }

    void outputNamesCollideAndKeepTheirCase() {
        WriteGif(source + "/a.gif", QSize(64, 48));
        WriteJpeg(source + "/a.jpg", QSize(300, 200));
        WriteJpeg(source + "/Photo.JPEG", QSize(90, 60));
        WriteJpeg(source + "/photo.jpeg", QSize(70, 50));
        QVERIFY(Open());
        QVERIFY(WaitForPage(6));
        // Both a.gif and a.jpg become a.jpg: listed twice, the later one's files win.
        QCOMPARE(Lines(target + "/photos.js"),
                 QStringList({"var varPictures = new Array();", "varPictures[0] = 'org_a.jpg'",
                              "varPictures[1] = 'org_a.jpg'", "varPictures[2] = 'org_Photo.JPEG'",
                              "varPictures[3] = 'org_photo.jpg'"}));
        QCOMPARE(JpegSize(target + "/org_a.jpg"), QSize(300, 200));
        QCOMPARE(JpegSize(target + "/org_Photo.JPEG"), QSize(90, 60));
        QCOMPARE(JpegSize(target + "/thumb_Photo.JPEG"), QSize(100, 74));
        QCOMPARE(JpegSize(target + "/org_photo.jpg"), QSize(70, 50));
    }

    // A click on Cancel while a worker runs is handled at the next check point; the file
    // that the worker has just made tells which point that is.
    void cancelDuringTheBuild_data() {
        QTest::addColumn<bool>("accessKey");  // Alt+C in place of the mouse
        QTest::addColumn<QString>("clickedWhenMade");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("notMade");
        for (const bool accessKey : {false, true}) {
            const char* press = accessKey ? "Alt+C" : "mouse";
            // p2's thumbnail stays, but p2 is not finished and not listed.
            QTest::addRow("while a thumbnail is made, %s", press)
                << accessKey << "thumb_p2.jpg" << QStringList{"org_p1.jpg", "thumb_p2.jpg"}
                << QStringList{"org_p2.jpg", "thumb_p3.jpg"};
            // The picture in hand is finished and listed; the next one is not begun.
            QTest::addRow("while a display copy is made, %s", press)
                << accessKey << "org_p1.jpg" << QStringList{"org_p1.jpg"} << QStringList{"thumb_p2.jpg"};
        }
    }

    void cancelDuringTheBuild() {
        QFETCH(bool, accessKey);
        QFETCH(QString, clickedWhenMade);
        QFETCH(QStringList, made);
        QFETCH(QStringList, notMade);
        for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"})
            WriteJpeg(source + "/" + QString(name), QSize(160, 120));
        frmGenerate* page = Open();
        QVERIFY(page);
        // Access keys reach only the active window.
        MainFrame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&MainFrame()));
        WhenReady cancel([&] { return Exists(target, clickedWhenMade); },
                         [&] {
                             if (accessKey)
                                 QTest::keyClick(&MainFrame(), Qt::Key_C, Qt::AltModifier);
                             else
                                 QTest::mouseClick(page->cmdCancel, Qt::LeftButton);
                         });
        QVERIFY(WaitForPage(4));
        QVERIFY(cancel.Done());
        QVERIFY(!MainFrame().cmdPrev->isEnabled());
        for (const QString& name : made) QVERIFY2(Exists(target, name), qPrintable(name));
        for (const QString& name : notMade) QVERIFY2(!Exists(target, name), qPrintable(name));
        // The pages are written for the pictures done by then.
        QCOMPARE(Lines(target + "/photos.js"),
                 QStringList({"var varPictures = new Array();", "varPictures[0] = 'org_p1.jpg'"}));
        QVERIFY(Exists(target, "index.htm"));
        QCOMPARE(progressValues, QList<int>({1, 2}));
    }

    void cancelBeforeTheFirstTickChangesNothing() {
        WriteJpeg(source + "/only.jpg", QSize(50, 40));
        frmGenerate* page = Open();
        QVERIFY(page);
        QTest::mouseClick(page->cmdCancel, Qt::LeftButton);
        QVERIFY(WaitForPage(6));
        QVERIFY(Exists(target, "org_only.jpg"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    GeneratePageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "generate_page_qtest.moc"
