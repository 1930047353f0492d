#include "wizard/pages/frmInfo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <limits>

#include "platform/ProgramPlaces.h"
#include "wizard/generator/FileListing.h"
#include "wizard/generator/PageOutput.h"
#include "wizard/pages/PromptLabel.h"
#include "wizard/shell/ButtonKeys.h"
#include "wizard/shell/Contrast.h"
#include "wizard/shell/DefaultPageTitle.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/LocalText.h"
#include "wizard/shell/SelectListEntry.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

frmInfo::frmInfo(QWidget* parent) : WizardPage(parent) {
    setFont(PageFont());

    // The label spans the page; the controls stand over it in the gaps of its text.
    labInfo = new PromptLabel(this);
    labInfo->setGeometry(TwipsRect(105, 165, 6915, 4005));

    txtPageTitle = new QLineEdit(this);
    txtPageTitle->setFont(TextBoxFont());
    txtPageTitle->setGeometry(TwipsRect(90, 990, 6765, 315));
    txtPageTitle->setMaxLength(std::numeric_limits<int>::max());
    txtPageTitle->setAccessibleName(tr("Title of the index page"));

    txtInfo = new QPlainTextEdit(this);
    txtInfo->setFont(TextBoxFont());
    txtInfo->setGeometry(TwipsRect(90, 1770, 6765, 945));
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setTabChangesFocus(true);
    txtInfo->setAccessibleName(tr("Information about the pictures"));

    // Drop-down lists without an edit field: the arrow keys and typing the first letters pick
    // an entry, and no other text can be entered.
    cboTemplate = new QComboBox(this);
    cboTemplate->setAccessibleName(tr("Template"));
    cboTemplate->move(Twips(90), Twips(3255));
    cboTemplate->resize(Twips(6765), cboTemplate->sizeHint().height());

    labNoTemplate = new QLabel(tr("No template was found: the program's template folder holds none, "
                                  "so no album can be made."),
                               this);
    labNoTemplate->setGeometry(cboTemplate->geometry());
    labNoTemplate->setWordWrap(true);
    // A warning red that reads on the page's ground in light and dark palettes.
    QPalette warning = labNoTemplate->palette();
    warning.setColor(QPalette::WindowText,
                     WithContrast(QColor(0xb0, 0x00, 0x20), palette().color(backgroundRole()), 4.5));
    labNoTemplate->setPalette(warning);
    QFont bold = labNoTemplate->font();
    bold.setBold(true);
    labNoTemplate->setFont(bold);
    labNoTemplate->hide();

    cboStyle = new QComboBox(this);
    cboStyle->setAccessibleName(tr("Page style"));
    cboStyle->move(Twips(90), Twips(4095));
    cboStyle->resize(Twips(2340), cboStyle->sizeHint().height());
    for (const char* style : kAlbumStyles) cboStyle->addItem(QString::fromLatin1(style));

    cmdRestore = new QPushButton(tr("&Restore default"), this);
    cmdRestore->setGeometry(TwipsRect(6945, 975, 1290, 330));
    TakeButtonKeys(cmdRestore);
    connect(cmdRestore, &QPushButton::clicked, this, &frmInfo::cmdRestore_Click);
}

std::string frmInfo::StripFileName(const std::string& sPath) {
    const auto slash = sPath.find_last_of('/');
    return slash == std::string::npos ? sPath : sPath.substr(slash + 1);
}

void frmInfo::Form_Load() {
    // Every break is LF then CR; the gaps leave room for the control under each prompt.
    const QString lineBreak = QStringLiteral("\n\r");
    QString text;
    text += QStringLiteral("At this point you might be willing to set a few options for the "
                           "thumbnail page") +
        lineBreak.repeated(2);
    text += QStringLiteral("Set a title for your index page:") + lineBreak.repeated(4);
    text +=
        QStringLiteral("Insert some information about the pictures when available:") + lineBreak.repeated(7);
    text += QStringLiteral("Please select a template for your thumbnail page:") + lineBreak.repeated(4);
    text += QStringLiteral("Select a style for your thumbnail page:") + lineBreak.repeated(2) +
        QStringLiteral("\n");
    labInfo->setText(text);

    MainFrame().labFormFunction->setText(QStringLiteral("Page information"));

    txtPageTitle->setText(FromLocal(Settings.PageTitle));
    if (txtPageTitle->text().isEmpty()) txtPageTitle->setText(FromLocal(DefaultPageTitle()));

    txtInfo->setPlainText(FromLocal(Settings.PageInfo));

    SelectListEntry(*cboStyle, FromLocal(Settings.TemplateType));

    FillTemplates();
    SelectListEntry(*cboTemplate, FromLocal(Settings.Template));

    // Without a template the build has nothing to make pages from: the page says so and
    // does not let the user go on.
    const bool haveTemplate = cboTemplate->count() > 0;
    cboTemplate->setVisible(haveTemplate);
    labNoTemplate->setVisible(!haveTemplate);
    MainFrame().cmdNext->setEnabled(haveTemplate);
    MainFrame().cmdPrev->setEnabled(true);
    txtPageTitle->setFocus();
}

void frmInfo::FillTemplates() {
    cboTemplate->clear();
    for (const std::string& name : ListDirectories(platform::RunningProgramPlaces().templates.string()))
        cboTemplate->addItem(FromLocal(name));
}

void frmInfo::cmdRestore_Click() { txtPageTitle->setText(FromLocal(DefaultPageTitle())); }

void frmInfo::Form_Unload() {
    Settings.PageTitle = ToLocal(txtPageTitle->text());
    Settings.PageInfo = ToLocal(txtInfo->toPlainText());
    Settings.Template = ToLocal(cboTemplate->currentText());
    Settings.TemplateType = ToLocal(cboStyle->currentText());
}
