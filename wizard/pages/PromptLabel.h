#pragma once
#include <QLabel>

// A label for instruction texts that leave gaps for the controls under their prompts.
// Its text keeps its breaks as written (LF CR, CR LF, LF or CR, each one break); the lines
// are drawn at the pitch that the page's design assumes for the page font, so every prompt
// stands above its control whatever the face's own line spacing.
class PromptLabel : public QLabel {
    Q_OBJECT
public:
    explicit PromptLabel(QWidget* parent = nullptr);

    // The designed line height: 14 pixels (210 twips) for Arial 8.25 pt.
    static constexpr int LinePitch = 14;

    // The text's lines, each break counted once.
    static QStringList Lines(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};
