#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "tests/wizard/pages/support/ControlNames.h"
#include "tests/wizard/shell/support/FrameRig.h"
#include "wizard/pages/frmSelDir.h"
#include "wizard/pages/frmStoreDir.h"

namespace {

const PageTable DirectoryPages = {MakePage<StubPage<0>>, MakePage<frmSelDir>,   MakePage<StubPage<2>>,
                                  MakePage<StubPage<3>>, MakePage<frmStoreDir>, MakePage<StubPage<5>>,
                                  MakePage<StubPage<6>>};

std::string& FieldOf(int page) { return page == 1 ? Settings.SourcePath : Settings.StorePath; }

DirectoryPage& Shown() { return *qobject_cast<DirectoryPage*>(CurrentPage); }

// A folder with a directory "photos" holding a file "a.jpg"; "$T" in a test's texts
// stands for its path.
class Fixture {
public:
    Fixture() {
        QDir(dir.path()).mkpath("photos");
        QFile file(dir.filePath("photos/a.jpg"));
        file.open(QIODevice::WriteOnly);
    }
    QString Expand(QString text) const { return text.replace("$T", dir.path()); }

private:
    QTemporaryDir dir;
};

void AddKinds() { QTest::addColumn<int>("page"); }

void ShowPage(int page, const QString& stored) {
    FieldOf(page) = stored.toStdString();
    while (CurrentPageIndex < page) NavigatePage(CurrentPageIndex, true);
}

// Moves the focus out of the path box the way a user does, with the Tab key.
void LeaveTheBox() {
    Shown().txtDirectory->setFocus();
    QTest::keyClick(Shown().txtDirectory, Qt::Key_Tab);
}

}  // namespace

class DirectoryTest : public QObject {
    Q_OBJECT
private slots:
    void textsCaptionAndFocus_data();
    void textsCaptionAndFocus();
    void folderDialog_data();
    void folderDialog();
    void nextButtonAndField_data();
    void nextButtonAndField();
    void clickingNextChecksFirst_data();
    void clickingNextChecksFirst();
    void typedPathAndPreviousShowsIt();
    void pagePutAwayWithTheFocusChecksNothing();
    void previousByAccessKeyChecksFirst();
    void everyControlIsNamed();
    void aNameThatIsNoUtf8KeepsItsBytes_data();
    void aNameThatIsNoUtf8KeepsItsBytes();
};

void DirectoryTest::textsCaptionAndFocus_data() {
    AddKinds();
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("image directory")
        << 1 << "Image directory"
        << "With this wizard you are able to create thumbnail pages from your images in a "
           "flash. \r\n\r\nSelect the directory with your images:\r\n\r\n\r\n\r\nClick Next to "
           "continue";
    QTest::newRow("thumbnail directory")
        << 4 << "Thumbnail directory"
        << "The wizard has gathered enough information to create the thumbnail page.\r\n\r\n"
           "Select the directory the store the thumbnail page:\r\n\r\n\r\n\r\nClick Next to "
           "continue";
}

void DirectoryTest::textsCaptionAndFocus() {
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    FrameRig rig(DirectoryPages);
    ShowPage(page, "/tmp");
    QCOMPARE(Shown().labInfo->text(), text);
    QCOMPARE(rig.Frame().labFormFunction->text(), caption);
    QCOMPARE(Shown().cmdBrowse->text(), "&Browse");
    QCOMPARE(Shown().txtDirectory->font().pointSizeF(), 9.75);
    QCOMPARE(Shown().txtDirectory->geometry(), QRect(6, 63, 451, 21));
    QCOMPARE(Shown().cmdBrowse->geometry(), QRect(463, 63, 86, 22));
    QVERIFY(Shown().txtDirectory->hasFocus());
    QVERIFY(rig.seams.messages.shown.empty());
    SaveScreen(rig.Frame(), page == 1 ? "image-directory" : "thumbnail-directory");
}

void DirectoryTest::folderDialog_data() {
    AddKinds();
    QTest::addColumn<QString>("title");
    QTest::addColumn<unsigned>("flags");
    QTest::newRow("image directory") << 1 << "Select image directory" << 1u;
    QTest::newRow("thumbnail directory, new folders allowed") << 4 << "Select thumbnail directory" << 65u;
}

void DirectoryTest::folderDialog() {
    QFETCH(int, page);
    QFETCH(QString, title);
    QFETCH(unsigned, flags);
    FrameRig rig(DirectoryPages);
    ShowPage(page, "/tmp/before");
    rig.seams.folders.answer = "/home/anna/Pictures";
    Shown().cmdBrowse->click();
    QCOMPARE(rig.seams.folders.asked.size(), size_t(1));
    QCOMPARE(rig.seams.folders.asked[0].title, title.toStdString());
    QCOMPARE(rig.seams.folders.asked[0].flags, flags);
    QCOMPARE(FieldOf(page), "/home/anna/Pictures");
    QCOMPARE(Shown().txtDirectory->text(), "/home/anna/Pictures");
    QVERIFY(rig.Frame().cmdNext->isEnabled());

    // A cancel empties both and disables Next, without a message.
    rig.seams.folders.answer = "";
    Shown().cmdBrowse->click();
    QCOMPARE(FieldOf(page), "");
    QCOMPARE(Shown().txtDirectory->text(), "");
    QVERIFY(!rig.Frame().cmdNext->isEnabled());
    QVERIFY(rig.seams.messages.shown.empty());
}

void DirectoryTest::nextButtonAndField_data() {
    AddKinds();
    QTest::addColumn<QString>("stored");
    // "set:TEXT" changes the box in code, "leave" tabs out of it, "mkdir:PATH" makes a
    // directory, "browse:PATH" answers the folder dialog ("browse:" cancels it), "home:PATH"
    // and "cd:PATH" set the home and the current folder.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("messages");

    struct Row {
        const char* name;
        const char* stored;
        QStringList steps;
        bool next;
        const char* field;
        int messages;
    };
    const Row rows[] = {
        {"empty field", "", {}, false, "", 0},
        {"empty field, box left", "", {"leave"}, false, "", 0},
        {"one character", "C", {}, false, "C", 0},
        {"two characters", "C:", {}, true, "C:", 0},
        {"a path that is gone still enables", "$T/gone", {}, true, "$T/gone", 0},
        {"typed down to one character", "$T/photos", {"set:x"}, false, "$T/photos", 0},
        {"typing alone stores nothing", "", {"set:ab"}, true, "", 0},
        {"existing directory stored on leaving", "", {"set:$T/photos", "leave"}, true, "$T/photos", 0},
        {"existing file", "", {"set:$T/photos/a.jpg", "leave"}, true, "$T/photos/a.jpg", 0},
        {"wildcard that matches", "", {"set:$T/pho*", "leave"}, true, "$T/pho*", 0},
        {"wildcard that matches a file", "", {"set:$T/photos/?.jpg", "leave"}, true, "$T/photos/?.jpg", 0},
        {"wildcard that matches nothing", "$T", {"set:$T/zz*", "leave"}, false, "$T", 1},
        {"missing directory", "$T/photos", {"set:$T/later", "leave"}, false, "$T/photos", 1},
        {"missing, made meanwhile, left again",
         "$T/photos",
         {"set:$T/later", "leave", "mkdir:$T/later", "leave"},
         false,
         "$T/photos",
         1},
        {"missing, made meanwhile, edited",
         "$T/photos",
         {"set:$T/later", "leave", "mkdir:$T/later", "set:$T/later/", "leave"},
         true,
         "$T/later/",
         1},
        {"a name holding brackets",
         "",
         {"mkdir:$T/[2020] Trip", "set:$T/[2020] Trip", "leave"},
         true,
         "$T/[2020] Trip",
         0},
        {"a name holding a star and a question mark",
         "",
         {"mkdir:$T/a*b?", "set:$T/a*b?", "leave"},
         true,
         "$T/a*b?",
         0},
        {"home folder", "", {"home:$T", "set:~/photos", "leave"}, true, "$T/photos", 0},
        {"relative folder", "", {"cd:$T", "set:photos", "leave"}, true, "$T/photos", 0},
        {"relative folder that is missing", "$T", {"cd:$T", "set:elsewhere", "leave"}, false, "$T", 1},
        {"too short to store though it exists", "", {"set:/", "leave"}, false, "", 0},
        {"folder dialog cancelled", "$T/photos", {"browse:"}, false, "", 0},
        {"folder dialog, a directory", "", {"browse:$T/photos"}, true, "$T/photos", 0},
    };
    for (const int page : {1, 4}) {
        for (const Row& row : rows) {
            QTest::addRow("%s, page %d", row.name, page)
                << page << row.stored << row.steps << row.next << row.field << row.messages;
        }
    }
}

void DirectoryTest::nextButtonAndField() {
    QFETCH(int, page);
    QFETCH(QString, stored);
    QFETCH(QStringList, steps);
    QFETCH(bool, next);
    QFETCH(QString, field);
    QFETCH(int, messages);
    Fixture fixture;
    FrameRig rig(DirectoryPages);
    ShowPage(page, fixture.Expand(stored));
    const QByteArray home = qgetenv("HOME");
    const QString current = QDir::currentPath();
    auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        QDir::setCurrent(current);
    });

    for (const QString& step : steps) {
        const QString argument = fixture.Expand(step.section(':', 1));
        if (step.startsWith("home:")) qputenv("HOME", argument.toLocal8Bit());
        if (step.startsWith("cd:")) QVERIFY(QDir::setCurrent(argument));
        if (step.startsWith("set:")) Shown().txtDirectory->setText(argument);
        if (step == "leave") LeaveTheBox();
        if (step.startsWith("mkdir:")) QVERIFY(QDir().mkpath(argument));
        if (step.startsWith("browse:")) {
            rig.seams.folders.answer = argument.toStdString();
            Shown().cmdBrowse->click();
        }
    }

    QCOMPARE(rig.Frame().cmdNext->isEnabled(), next);
    QCOMPARE(QString::fromStdString(FieldOf(page)), fixture.Expand(field));
    QCOMPARE(int(rig.seams.messages.shown.size()), messages);
    for (const ShownMessage& box : rig.seams.messages.shown) {
        QCOMPARE(box.text, "The selected directory does not exist.");
        QCOMPARE(box.title, "Error message");
        QVERIFY(box.icon == MsgIcon::Exclamation && box.buttons == MsgButtons::OK);
    }
}

void DirectoryTest::clickingNextChecksFirst_data() {
    AddKinds();
    QTest::addColumn<bool>("accessKey");  // Alt+N in place of the mouse
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");  // a null text: nothing typed
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("field");
    for (const bool accessKey : {false, true}) {
        const char* press = accessKey ? "Alt+N" : "mouse";
        for (const int page : {1, 4}) {
            QTest::addRow("existing directory typed, page %d, %s", page, press)
                << page << accessKey << "$T"
                << "$T/photos" << true << "$T/photos";
            QTest::addRow("missing directory typed, page %d, %s", page, press)
                << page << accessKey << "$T"
                << "$T/nowhere" << false << "$T";
            QTest::addRow("stored path no longer there, page %d, %s", page, press)
                << page << accessKey << "$T/gone" << QString() << false << "$T/gone";
        }
    }
}

void DirectoryTest::clickingNextChecksFirst() {
    QFETCH(int, page);
    QFETCH(bool, accessKey);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, moved);
    QFETCH(QString, field);
    Fixture fixture;
    FrameRig rig(DirectoryPages);
    ShowPage(page, fixture.Expand(stored));
    QVERIFY(Shown().txtDirectory->hasFocus());
    if (!typed.isNull()) {
        Shown().txtDirectory->selectAll();
        QTest::keyClicks(Shown().txtDirectory, fixture.Expand(typed));
    }
    QVERIFY(rig.Frame().cmdNext->isEnabled());

    if (accessKey)
        QTest::keyClick(Shown().txtDirectory, Qt::Key_N, Qt::AltModifier);
    else
        rig.Next();

    QCOMPARE(QString::fromStdString(FieldOf(page)), fixture.Expand(field));
    QCOMPARE(CurrentPageIndex, moved ? page + 1 : page);
    QCOMPARE(rig.seams.messages.shown.size(), size_t(moved ? 0 : 1));
    if (!moved) QVERIFY(!rig.Frame().cmdNext->isEnabled());
}

void DirectoryTest::typedPathAndPreviousShowsIt() {
    Fixture fixture;
    FrameRig rig(DirectoryPages);
    ShowPage(1, "");
    QVERIFY(!rig.Frame().cmdNext->isEnabled());
    QTest::keyClicks(Shown().txtDirectory, fixture.Expand("$T/photos"));
    rig.Next();
    QCOMPARE(CurrentPageIndex, 2);
    rig.Previous();
    QCOMPARE(Shown().txtDirectory->text(), fixture.Expand("$T/photos"));
    QVERIFY(rig.Frame().cmdNext->isEnabled());
}

// Alt+P checks and stores as a click on Previous does: the typed path is stored, and the
// page goes back even when the check fails, with the field unchanged.
void DirectoryTest::previousByAccessKeyChecksFirst() {
    Fixture fixture;
    for (const auto& [typed, field] : {std::pair{"$T/photos", "$T/photos"}, std::pair{"$T/nowhere", "$T"}}) {
        FrameRig rig(DirectoryPages);
        ShowPage(4, fixture.Expand("$T"));
        Shown().txtDirectory->selectAll();
        QTest::keyClicks(Shown().txtDirectory, fixture.Expand(typed));
        QTest::keyClick(Shown().txtDirectory, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(CurrentPageIndex, 2);
        QCOMPARE(QString::fromStdString(Settings.StorePath), fixture.Expand(field));
        QCOMPARE(rig.seams.messages.shown.size(), size_t(typed == std::string("$T/nowhere")));
    }
}

void DirectoryTest::aNameThatIsNoUtf8KeepsItsBytes_data() {
    AddKinds();
    QTest::newRow("image directory") << 1;
    QTest::newRow("thumbnail directory") << 4;
}

// The box shows such a name with U+FFFD; left unchanged, it stands for the stored bytes.
void DirectoryTest::aNameThatIsNoUtf8KeepsItsBytes() {
    QFETCH(int, page);
    Fixture fixture;
    const std::string folder = fixture.Expand("$T").toStdString() + "/hi\xffgh";
    QVERIFY(std::filesystem::create_directory(folder));
    for (const bool browsed : {true, false}) {
        FrameRig rig(DirectoryPages);
        ShowPage(page, "");
        if (browsed) {
            rig.seams.folders.answer = folder;
            Shown().cmdBrowse->click();
        } else {
            FieldOf(page) = folder;
            Shown().Form_Load();
        }
        LeaveTheBox();
        QCOMPARE(FieldOf(page), folder);
        QVERIFY(rig.Frame().cmdNext->isEnabled());
        QCOMPARE(rig.seams.messages.shown.size(), size_t(0));
    }
}

void DirectoryTest::everyControlIsNamed() {
    FrameRig rig(DirectoryPages);
    ShowPage(1, "");
    QCOMPARE(UnnamedControls(Shown()), QStringList());
}

// Only the user leaving the box checks it; a page put away by the wizard does not.
void DirectoryTest::pagePutAwayWithTheFocusChecksNothing() {
    FrameRig rig(DirectoryPages);
    ShowPage(1, "/no/such/place");
    QVERIFY(Shown().txtDirectory->hasFocus());
    NavigatePage(CurrentPageIndex, true);
    QCOMPARE(CurrentPageIndex, 2);
    QVERIFY(rig.seams.messages.shown.empty());
    QCOMPARE(Settings.SourcePath, "/no/such/place");
}

QTEST_MAIN(DirectoryTest)
#include "directory_qtest.moc"
