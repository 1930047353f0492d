#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

#include "platform/ProgramPlaces.h"
#include "support/ControlNames.h"
#include "support/PageInFrame.h"
#include "tests/wizard/shell/support/Palettes.h"
#include "wizard/pages/PromptLabel.h"
#include "wizard/pages/frmInfo.h"
#include "wizard/shell/Contrast.h"
#include "wizard/shell/DefaultPageTitle.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/SelectListEntry.h"
#include "wizard/shell/frmMain.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const CopyMarker = "PICTAVO_INFO_TEST_COPY";

// The page offers the folders of "templates" beside the running program. So that each case
// can lay them out as it needs, the test runs as a copy of itself in a folder of its own.
int RunAsCopyInOwnFolder(char** argv) {
    char pattern[] = "/tmp/pictavo-info-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const fs::path folder = pattern;
    const fs::path copy = folder / "info_page_qtest";
    std::error_code error;
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy, error);
    int status = 2;
    pid_t child = 0;
    setenv(CopyMarker, "1", 1);
    if (!error && posix_spawn(&child, copy.c_str(), nullptr, nullptr, argv, environ) == 0) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    }
    fs::remove_all(folder, error);
    return status;
}

void LayOutTemplates(const QStringList& names) {
    const fs::path templates = platform::RunningProgramPlaces().templates;
    fs::remove_all(templates);
    fs::create_directories(templates);
    for (const QString& name : names) fs::create_directories(templates / name.toStdString());
}

QStringList Entries(const QComboBox& box) {
    QStringList entries;
    for (int i = 0; i < box.count(); ++i) entries << box.itemText(i);
    return entries;
}

}  // namespace

class InfoPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageInFrame<frmInfo>> shown;
    frmMain* frame = nullptr;
    frmInfo* page = nullptr;

    void Open() { page = shown->Open(); }

private slots:
    void init() {
        Settings = JobSettings{};
        LayOutTemplates({"beta", "Alpha", "gamma", ".hidden", "beta/deeper"});
        std::ofstream(platform::RunningProgramPlaces().templates / "readme.txt") << "x";
        shown = std::make_unique<PageInFrame<frmInfo>>();
        frame = shown->frame.get();
    }

    void cleanup() {
        shown.reset();
        page = nullptr;
        frame = nullptr;
    }

    void firstRunShowsDefaults() {
        Open();
        QCOMPARE(frame->labFormFunction->text(), QString("Page information"));
        QVERIFY(frame->cmdNext->isEnabled());
        QVERIFY(frame->cmdPrev->isEnabled());
        QCOMPARE(page->txtPageTitle->text(), QString::fromStdString(DefaultPageTitle()));
        QVERIFY(page->txtPageTitle->text().startsWith("Image gallery "));
        QCOMPARE(page->txtInfo->toPlainText(), QString());
        QCOMPARE(page->cboStyle->currentText(), QString("Web-album"));
        // Subdirectories only, by name alone, alphabetical with case aside, hidden ones left out.
        QCOMPARE(Entries(*page->cboTemplate), QStringList({"Alpha", "beta", "gamma"}));
        QCOMPARE(page->cboTemplate->currentText(), QString("Alpha"));
        QCOMPARE(
            Entries(*page->cboStyle),
            QStringList({"Web-album", "Single page 4 cols", "Single page 5 cols", "Single page 6 cols"}));
        QVERIFY(page->labNoTemplate->isHidden());
        QVERIFY(shown->SaveScreen("info"));
    }

    void instructionTextHasItsGaps() {
        Open();
        const QString br = "\n\r";
        QCOMPARE(page->labInfo->text(),
                 "At this point you might be willing to set a few options for the thumbnail page" + br + br +
                     "Set a title for your index page:" + br.repeated(4) +
                     "Insert some information about the pictures when available:" + br.repeated(7) +
                     "Please select a template for your thumbnail page:" + br.repeated(4) +
                     "Select a style for your thumbnail page:" + br + br + "\n");
        // Every prompt is drawn above the control that answers it.
        const QStringList lines = PromptLabel::Lines(page->labInfo->text());
        const auto bottomOf = [&](const QString& prompt) {
            return page->labInfo->y() + (lines.indexOf(prompt) + 1) * PromptLabel::LinePitch;
        };
        QVERIFY(bottomOf("Set a title for your index page:") <= page->txtPageTitle->y());
        QVERIFY(bottomOf("Insert some information about the pictures when available:") <= page->txtInfo->y());
        QVERIFY(bottomOf("Please select a template for your thumbnail page:") <= page->cboTemplate->y());
        QVERIFY(page->cboTemplate->geometry().bottom() <
                bottomOf("Select a style for your thumbnail page:") - PromptLabel::LinePitch);
        QVERIFY(bottomOf("Select a style for your thumbnail page:") <= page->cboStyle->y());
    }

    void storedChoicesSelectTheirEntries_data() {
        QTest::addColumn<QString>("storedStyle");
        QTest::addColumn<QString>("storedTemplate");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("templ");
        QTest::newRow("both match") << "Single page 5 cols"
                                    << "gamma"
                                    << "Single page 5 cols"
                                    << "gamma";
        QTest::newRow("case counts") << "web-album"
                                     << "alpha"
                                     << "Single page 6 cols"
                                     << "gamma";
        QTest::newRow("gone") << "Slideshow"
                              << "Removed"
                              << "Single page 6 cols"
                              << "gamma";
        QTest::newRow("no template yet") << "Single page 4 cols"
                                         << ""
                                         << "Single page 4 cols"
                                         << "Alpha";
    }

    void storedChoicesSelectTheirEntries() {
        QFETCH(QString, storedStyle);
        QFETCH(QString, storedTemplate);
        Settings.TemplateType = storedStyle.toStdString();
        Settings.Template = storedTemplate.toStdString();
        Open();
        QTEST(page->cboStyle->currentText(), "style");
        QTEST(page->cboTemplate->currentText(), "templ");
    }

    void oneTemplateIsAlwaysChosen() {
        LayOutTemplates({"solo"});
        Settings.Template = "other";
        Open();
        QCOMPARE(Entries(*page->cboTemplate), QStringList({"solo"}));
        QCOMPARE(page->cboTemplate->currentText(), QString("solo"));
    }

    void noTemplateSaysSoAndStopsTheWizard_data() {
        QTest::addColumn<QString>("palette");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

    void noTemplateSaysSoAndStopsTheWizard() {
        QFETCH(QString, palette);
        const PaletteInUse inUse(palette);
        shown = std::make_unique<PageInFrame<frmInfo>>();  // made in that palette
        frame = shown->frame.get();
        fs::remove_all(platform::RunningProgramPlaces().templates);
        Settings.Template = "gone";
        Open();
        QVERIFY(ContrastRatio(page->labNoTemplate->palette().color(QPalette::WindowText),
                              page->palette().color(page->backgroundRole())) >= 4.5);
        QVERIFY(page->labNoTemplate->isVisible());
        QVERIFY(page->cboTemplate->isHidden());
        QVERIFY(!frame->cmdNext->isEnabled());
        QVERIFY(frame->cmdPrev->isEnabled());
        QVERIFY(shown->SaveScreen("info-no-template-" + palette));
        page->Form_Unload();
        QCOMPARE(Settings.Template, std::string());
    }

    void storedTitleStaysAndClearedTitleComesBackAsDefault() {
        Settings.PageTitle = "Image gallery 1/2/99";
        Open();
        QCOMPARE(page->txtPageTitle->text(), QString("Image gallery 1/2/99"));
        page->txtPageTitle->clear();
        page->Form_Unload();
        QCOMPARE(Settings.PageTitle, std::string());
        Open();
        QCOMPARE(page->txtPageTitle->text(), QString::fromStdString(DefaultPageTitle()));
    }

    void restoreDefaultTouchesOnlyTheTitle() {
        Settings.PageTitle = "My trip";
        Settings.PageInfo = "Some words";
        Settings.TemplateType = "Single page 5 cols";
        Settings.Template = "beta";
        Open();
        QTest::mouseClick(page->cmdRestore, Qt::LeftButton);
        QCOMPARE(page->txtPageTitle->text(), QString::fromStdString(DefaultPageTitle()));
        QCOMPARE(page->txtInfo->toPlainText(), QString("Some words"));
        QCOMPARE(page->cboStyle->currentText(), QString("Single page 5 cols"));
        QCOMPARE(page->cboTemplate->currentText(), QString("beta"));
    }

    void keysPickOnlyEntriesOfTheDropDowns() {
        Open();
        struct Step {
            Qt::Key key;
            const char* text;
        };
        const std::vector<std::pair<QComboBox*, std::vector<Step>>> boxes = {
            {page->cboStyle,
             {{Qt::Key_Down, "Single page 4 cols"},
              {Qt::Key_End, "Single page 6 cols"},
              {Qt::Key_W, "Web-album"},
              {Qt::Key_Q, "Web-album"}}},
            {page->cboTemplate, {{Qt::Key_G, "gamma"}, {Qt::Key_Home, "Alpha"}, {Qt::Key_Down, "beta"}}},
        };
        for (const auto& [box, steps] : boxes) {
            QVERIFY(!box->isEditable());
            box->setFocus();
            for (const Step& step : steps) {
                QTest::keyClick(box, step.key);
                QCOMPARE(box->currentText(), QString(step.text));
            }
        }
        page->Form_Unload();
        QCOMPARE(Settings.TemplateType, std::string("Web-album"));
        QCOMPARE(Settings.Template, std::string("beta"));
    }

    void everyControlIsNamedAndTheFirstHasTheFocus() {
        Open();
        QCOMPARE(UnnamedControls(*page), QStringList());
        QCOMPARE(page->focusWidget(), page->txtPageTitle);
        // Tab walks the page's controls in their order; in the information box it leaves too.
        for (QWidget* next : std::initializer_list<QWidget*>{page->txtInfo, page->cboTemplate, page->cboStyle,
                                                             page->cmdRestore}) {
            QTest::keyClick(page->focusWidget(), Qt::Key_Tab);
            QCOMPARE(page->focusWidget(), next);
        }
    }

    void unloadWritesTheFourFields() {
        Open();
        page->txtPageTitle->setText("Größe & Co");
        page->txtInfo->setPlainText("Day one\nDay two\n\nDay four");
        page->cboTemplate->setCurrentIndex(page->cboTemplate->findText("beta"));
        page->cboStyle->setCurrentIndex(1);
        page->Form_Unload();
        QCOMPARE(Settings.PageTitle,
                 std::string("Gr\xC3\xB6\xC3\x9F"
                             "e & Co"));
        QCOMPARE(Settings.PageInfo, std::string("Day one\nDay two\n\nDay four"));
        QCOMPARE(Settings.Template, std::string("beta"));
        QCOMPARE(Settings.TemplateType, std::string("Single page 4 cols"));
        // And what was stored comes back unchanged.
        Open();
        QCOMPARE(page->txtInfo->toPlainText(), QString("Day one\nDay two\n\nDay four"));
        QCOMPARE(page->txtPageTitle->text(), QString("Größe & Co"));
    }

    void nothingIsWrittenBeforeUnload() {
        Open();
        page->txtPageTitle->setText("Changed");
        page->cboStyle->setCurrentIndex(3);
        QCOMPARE(Settings.PageTitle, std::string());
        QCOMPARE(Settings.TemplateType, std::string());
    }

    void stripFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("full path") << "/opt/pictavo/templates/Blue sky"
                                   << "Blue sky";
        QTest::newRow("no separator") << "plain"
                                      << "plain";
        QTest::newRow("trailing separator") << "/opt/templates/"
                                            << "";
        QTest::newRow("backslash is a letter here") << "/t/a\\b"
                                                    << "a\\b";
    }

    void stripFileName() {
        QFETCH(QString, path);
        QTEST(QString::fromStdString(frmInfo::StripFileName(path.toStdString())), "name");
    }

    void selectListEntry_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selected");
        const QStringList abc{"a", "B", "c"};
        QTest::newRow("empty text: first") << abc << "" << 0;
        QTest::newRow("exact") << abc << "B" << 1;
        QTest::newRow("case differs: last") << abc << "b" << 2;
        QTest::newRow("no match: last") << abc << "zzz" << 2;
        QTest::newRow("first of equal entries") << QStringList{"x", "y", "x"} << "x" << 0;
        QTest::newRow("empty box, empty text") << QStringList{} << "" << -1;
        QTest::newRow("empty box, a text") << QStringList{} << "a" << -1;
    }

    void selectListEntry() {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QComboBox box;
        box.addItems(entries);
        box.setCurrentIndex(-1);
        SelectListEntry(box, text);
        QTEST(box.currentIndex(), "selected");
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet(CopyMarker)) return RunAsCopyInOwnFolder(argv);
    QApplication app(argc, argv);
    InfoPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "info_page_qtest.moc"
