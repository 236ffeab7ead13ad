#include "look/VoicedMarks.h"

#include <QRawFont>
#include <QTextCharFormat>

#include <algorithm>

namespace VoicedMarks {

bool isMark(QChar c) {
    return c == QChar(0xFF9E) || c == QChar(0xFF9F);
}

namespace {
// The half-width katakana that can carry a mark: ｦ to ﾝ.
bool isHalfWidthLetter(QChar c) {
    return c.unicode() >= 0xFF66 && c.unicode() <= 0xFF9D;
}
} // namespace

namespace {

struct Ink {
    qreal advance = 0;
    qreal left = 0;  // where the ink starts, from the glyph's origin
    qreal right = 0; // where it ends
};

Ink inkOf(const QRawFont& raw, QChar c) {
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(c));
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return {};
    const QRectF box = raw.boundingRect(glyphs.front());
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    return {advances.front().x(), box.left(), box.right()};
}

QTextLayout::FormatRange spacing(qsizetype at, qreal amount) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(at);
    range.length = 1;
    range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    range.format.setFontLetterSpacing(amount);
    return range;
}

} // namespace

QList<QTextLayout::FormatRange> closingFormats(const QString& text, const QFont& font) {
    QList<QTextLayout::FormatRange> formats;
    if (std::none_of(text.begin(), text.end(), isMark))
        return formats;
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return formats;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!isMark(text[i]) || !isHalfWidthLetter(text[i - 1]))
            continue;
        const Ink letter = inkOf(raw, text[i - 1]);
        const Ink mark = inkOf(raw, text[i]);
        // A face that has no glyph for either leaves the pair to the fallback.
        if (letter.advance <= 0 || mark.advance <= 0 || mark.right <= mark.left)
            continue;
        // The mark's ink starts where the letter's ends; after the mark comes
        // the same room the letter had after its own ink.
        const qreal letterTail = letter.advance - letter.right;
        const qreal pullMark = letterTail + mark.left;
        const qreal pullRest = mark.advance - mark.right - letterTail;
        if (pullMark > 0)
            formats << spacing(i - 1, -pullMark);
        if (pullRest > 0)
            formats << spacing(i, -pullRest);
    }
    return formats;
}

} // namespace VoicedMarks
