#include "convert/LogicalLines.h"

#include "convert/AllFormsRules.h"

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimmedRight(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.left(end);
}

QStringView trimmed(QStringView text) {
    text = trimmedRight(text);
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    return text.mid(begin);
}

// A continuation mark is an underscore standing as a word of its own at the
// end: "Foo_" is a name, "Foo _" goes on.
bool continues(QStringView text) {
    text = trimmedRight(text);
    return text.endsWith(QLatin1Char('_')) && (text.size() == 1 || isBlank(text[text.size() - 2]));
}

QStringView withoutMark(QStringView text) {
    text = trimmedRight(text);
    return continues(text) ? trimmedRight(text.chopped(1)) : text;
}

} // namespace

bool LogicalLines::push(const QString& raw, std::int64_t number, Line& out) {
    const qsizetype comment = AllFormsRules::commentStart(raw);
    const bool commentGoesOn = comment < raw.size() && continues(raw);
    if (m_inComment) {
        // The line belongs to the comment above it.
        m_inComment = commentGoesOn || continues(raw);
        return false;
    }
    const QStringView code = QStringView(raw).left(comment);
    const bool goesOn = continues(code);
    if (!m_open) {
        const std::optional<QString> cleaned = AllFormsRules::clean(raw);
        m_inComment = commentGoesOn;
        if (!cleaned)
            return false;
        m_pending = Line{QString(), *cleaned, number};
        m_pending.read = goesOn ? withoutMark(*cleaned).toString() : *cleaned;
        if (!goesOn) {
            out = std::move(m_pending);
            return true;
        }
        m_open = true;
        m_continuations = 1;
        return false;
    }
    // A blank line cannot carry a continuation: the line ended above it.
    if (trimmed(code).isEmpty()) {
        m_inComment = commentGoesOn;
        return complete(out);
    }
    if (!m_pending.tooManyContinuations) {
        m_pending.kept += QLatin1String("\r\n");
        m_pending.kept += trimmedRight(code);
        m_pending.read += QLatin1Char(' ');
        m_pending.read += trimmed(withoutMark(code));
    }
    m_inComment = commentGoesOn;
    if (!goesOn)
        return complete(out);
    if (++m_continuations > MaxContinuations && !m_pending.tooManyContinuations) {
        // The rest of the statement is read past up to its last line, so
        // that none of it is taken for a statement of its own.
        m_pending.tooManyContinuations = true;
        m_pending.read.clear();
        m_pending.kept.clear();
    }
    return false;
}

bool LogicalLines::finish(Line& out) {
    m_inComment = false;
    return m_open && complete(out);
}

bool LogicalLines::complete(Line& out) {
    m_open = false;
    // Ended by a blank line or the end of the file while it was to go on.
    if (continues(m_pending.kept))
        m_pending.kept = withoutMark(m_pending.kept).toString();
    out = std::move(m_pending);
    m_pending = Line{};
    return true;
}
