#include "wizard/pages/PromptLabel.h"

#include <QPainter>

PromptLabel::PromptLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QStringList PromptLabel::Lines(const QString& text) {
    QStringList lines{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') {
            lines.last() += c;
            continue;
        }
        const qsizetype next = i + 1;
        if (next < text.size() && text.at(next) != c && (text.at(next) == u'\n' || text.at(next) == u'\r'))
            ++i;
        lines.append(QString());
    }
    return lines;
}

void PromptLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QRect area = contentsRect();
    int top = area.top();
    for (const QString& line : Lines(text())) {
        painter.drawText(QRect(area.left(), top, area.width(), LinePitch),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += LinePitch;
    }
}
