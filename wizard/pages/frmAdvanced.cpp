#include "wizard/pages/frmAdvanced.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "wizard/pages/WholeNumber.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/Twips.h"
#include "wizard/shell/frmMain.h"

namespace {

const QString NoQualityText = QStringLiteral("100%");
// What the user may type into a size box; a stored value may be longer and is shown whole.
constexpr int kTypedLength = 5;

void ShowNumber(QLineEdit* box, int number) {
    const QString text = QString::number(number);
    box->setMaxLength(std::max<int>(kTypedLength, text.size()));
    box->setText(text);
}

// A size box that is empty or holds no number when the page is left keeps the field's
// previous value: the field must stay a whole number, and the user loses nothing stored.
template <typename Field>
void StoreNumber(Field& field, const QString& text) {
    if (const auto number = WholeNumber(text)) field = static_cast<Field>(*number);
}

}  // namespace

frmAdvanced::frmAdvanced(QWidget* parent) : WizardPage(parent) {
    setFont(PageFont());

    // Labels first, so that the controls lie above their large designed frames.
    AddLabel(tr("You are able to customize the advanced settings below."), 105, 165, 6915, 1770);
    AddLabel(tr("Thumbnail size:"), 120, 480, 6915, 1770, true);
    AddLabel(tr("width"), 240, 765, 975, 495);
    AddLabel(tr("height"), 240, 1125, 975, 495);
    AddLabel(tr("Picture size:"), 120, 1560, 6915, 1770, true);
    AddLabel(tr("maximum width"), 600, 1845, 1455, 495);
    AddLabel(tr("maximum height"), 600, 2205, 1455, 495);
    AddLabel(tr("stretch the picture"), 600, 2565, 1455, 495);
    AddLabel(tr("Picture quality:"), 120, 3000, 6915, 1770, true);
    AddLabel(tr("quality"), 240, 3285, 975, 495);

    // Created in tab order.
    txtTumbWidth = AddSizeBox(840, 720, tr("Thumbnail width"));
    txtTumbHeight = AddSizeBox(840, 1080, tr("Thumbnail height"));
    chkMaxWidth = AddCheckBox(240, 1845, tr("Limit the picture width"));
    txtMaxWidth = AddSizeBox(1920, 1800, tr("Maximum picture width"));
    chkMaxHeight = AddCheckBox(240, 2205, tr("Limit the picture height"));
    txtMaxHeight = AddSizeBox(1920, 2160, tr("Maximum picture height"));
    chkStretch = AddCheckBox(240, 2565, tr("Stretch the picture"));

    // A drop-down list without an edit field: the arrow keys and typing pick an entry, and no
    // other text can be entered.
    cboQuality = new QComboBox(this);
    cboQuality->setAccessibleName(tr("Picture quality"));
    cboQuality->move(Twips(840), Twips(3240));
    cboQuality->resize(Twips(900), cboQuality->sizeHint().height());
    cboQuality->addItems(
        {"5%", "10%", "15%", "20%", "25%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"});
    cboQuality->setPlaceholderText(NoQualityText);
    // The text shown with nothing selected reads like any entry, not like a hint.
    QPalette palette = cboQuality->palette();
    palette.setColor(QPalette::PlaceholderText, palette.color(QPalette::ButtonText));
    cboQuality->setPalette(palette);
    cboQuality->setCurrentIndex(-1);

    connect(chkMaxWidth, &QCheckBox::toggled, this, &frmAdvanced::LimitRule);
    connect(chkMaxHeight, &QCheckBox::toggled, this, &frmAdvanced::LimitRule);
    connect(chkStretch, &QCheckBox::toggled, this, &frmAdvanced::chkStretch_Click);
}

QLabel* frmAdvanced::AddLabel(const QString& caption, int left, int top, int width, int height, bool bold) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(TwipsRect(left, top, width, height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) label->setFont(ArialFont(8.25, true));
    // Plain text: a click on it reaches neither the label nor the box beside it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLineEdit* frmAdvanced::AddSizeBox(int left, int top, const QString& name) {
    auto* box = new QLineEdit(this);
    box->setFont(TextBoxFont());
    box->setGeometry(TwipsRect(left, top, 645, 315));
    box->setMaxLength(kTypedLength);
    box->setAccessibleName(name);
    // Once the user has cut a longer stored value down, typing is held to the limit again.
    connect(box, &QLineEdit::textEdited, box, [box] {
        if (box->text().size() <= kTypedLength) box->setMaxLength(kTypedLength);
    });
    return box;
}

QCheckBox* frmAdvanced::AddCheckBox(int left, int top, const QString& name) {
    auto* box = new QCheckBox(this);
    box->setGeometry(TwipsRect(left, top, 255, 210));
    box->setAccessibleName(name);
    return box;
}

void frmAdvanced::Form_Load() {
    MainFrame().labFormFunction->setText(QStringLiteral("Advanced options"));
    MainFrame().cmdPrev->setEnabled(true);
    MainFrame().cmdNext->setEnabled(true);

    ShowNumber(txtMaxHeight, Settings.PHeight);
    ShowNumber(txtMaxWidth, Settings.PWidth);

    // Each box runs its click step only when this changes its value.
    chkMaxHeight->setChecked(Settings.intMaxHeight != 0);
    chkMaxWidth->setChecked(Settings.intMaxWidth != 0);
    chkStretch->setChecked(Settings.intStretch != 0);

    ShowNumber(txtTumbHeight, Settings.Height);
    ShowNumber(txtTumbWidth, Settings.Width);

    // The walk does not stop at a match; no match leaves nothing selected.
    const QString quality = QString::number(Settings.Quality) + QLatin1Char('%');
    for (int i = 0; i < cboQuality->count(); ++i)
        if (cboQuality->itemText(i) == quality) cboQuality->setCurrentIndex(i);

    intSavedStretch = Settings.intStretch;
    txtTumbWidth->setFocus();
}

void frmAdvanced::LimitRule() {
    if (chkMaxWidth->isChecked() && chkMaxHeight->isChecked()) {
        chkStretch->setEnabled(true);
        chkStretch->setChecked(intSavedStretch != 0);
        return;
    }
    // Unchecking the box runs its click step, which would forget the user's choice.
    const int16_t choice = intSavedStretch;
    chkStretch->setEnabled(false);
    chkStretch->setChecked(false);
    intSavedStretch = choice;
}

void frmAdvanced::chkStretch_Click() { intSavedStretch = chkStretch->isChecked() ? 1 : 0; }

QString frmAdvanced::QualityText() const {
    return cboQuality->currentIndex() < 0 ? NoQualityText : cboQuality->currentText();
}

void frmAdvanced::Form_Unload() {
    StoreNumber(Settings.PHeight, txtMaxHeight->text());
    StoreNumber(Settings.PWidth, txtMaxWidth->text());
    Settings.intMaxHeight = chkMaxHeight->isChecked() ? 1 : 0;
    Settings.intMaxWidth = chkMaxWidth->isChecked() ? 1 : 0;
    Settings.intStretch = chkStretch->isChecked() ? 1 : 0;
    StoreNumber(Settings.Height, txtTumbHeight->text());
    StoreNumber(Settings.Width, txtTumbWidth->text());
    StoreNumber(Settings.Quality, QString(QualityText()).remove(QLatin1Char('%')));
}
