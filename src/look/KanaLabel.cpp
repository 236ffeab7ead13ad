#include "look/KanaLabel.h"

#include "look/VoicedMarks.h"

#include <QPainter>
#include <QTextLayout>

KanaLabel::KanaLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void KanaLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetricsF metrics(font());
    p.setClipRect(area);
    p.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));

    // Paragraph by paragraph, as the label's own layout breaks them.
    qreal y = area.top();
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font(), this);
        QTextOption option(alignment());
        option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setFormats(VoicedMarks::closingFormats(paragraph, font()));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, y - area.top()));
            y += metrics.height();
        }
        layout.endLayout();
        layout.draw(&p, area.topLeft());
        if (y > area.bottom())
            break;
    }
}
