#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

// Half-width katakana write a voiced letter as two characters, the letter and
// a mark after it ("ﾄﾞ"). The IPA faces that stand in for the Japanese UI
// fonts give every half-width form the same half-em advance and nothing that
// a shaper could use to close up the pair, so the mark sits alone in its cell:
// a gap before it and a wider one after it. These spacings pull each mark
// against the ink of its letter and the text after it up to the mark.
namespace VoicedMarks {

// Whether the character is the half-width voiced or semi-voiced mark.
bool isMark(QChar c);

// Letter spacing, as text layout formats, that closes the gaps around every
// mark of the text drawn in the font; empty when there is nothing to close.
QList<QTextLayout::FormatRange> closingFormats(const QString& text, const QFont& font);

} // namespace VoicedMarks
