#include "lookup/TypeDependencies.h"

#include <QSet>

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Composer {
public:
    explicit Composer(const TypeDependencies::TypeText& typeText) : m_typeText(typeText) {}

    // Writes the types that text names, each after its own dependencies.
    void writeDependencies(const QString& text) {
        for (const QString& name : TypeDependencies::namedTypes(text))
            writeType(name);
    }

    void writeType(const QString& name) {
        const QString key = name.toCaseFolded();
        if (m_written.contains(key) || m_visiting.contains(key))
            return;
        const std::optional<QString> text = m_typeText(name);
        if (!text)
            return;
        m_visiting.insert(key);
        writeDependencies(*text);
        m_visiting.remove(key);
        m_written.insert(key);
        m_out += *text;
    }

    // A picked type is being resolved: a member type that leads back to it
    // must not write it ahead of its place in the clip list.
    void enter(const QString& name) { m_visiting.insert(name.toCaseFolded()); }
    void leave(const QString& name) { m_visiting.remove(name.toCaseFolded()); }

    bool written(const QString& name) const { return m_written.contains(name.toCaseFolded()); }
    void markWritten(const QString& name) { m_written.insert(name.toCaseFolded()); }
    void append(const QString& text) { m_out += text; }
    QString text() const { return m_out; }

private:
    const TypeDependencies::TypeText& m_typeText;
    QSet<QString> m_written;
    QSet<QString> m_visiting;
    QString m_out;
};

} // namespace

namespace TypeDependencies {

QStringList namedTypes(const QString& text) {
    QStringList names;
    QSet<QString> seen;
    bool afterAs = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            // A string literal ends at the next quote; a doubled quote inside
            // simply starts and ends another one.
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? n : close + 1;
            afterAs = false;
        } else if (c == QLatin1Char('\'')) {
            const qsizetype eol = text.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(text[end]))
                ++end;
            const QString word = text.mid(i, end - i);
            const bool startsLikeName = !word.front().isDigit();
            if (afterAs && startsLikeName) {
                if (!seen.contains(word.toCaseFolded())) {
                    seen.insert(word.toCaseFolded());
                    names << word;
                }
                afterAs = false;
            } else {
                afterAs = word.compare(QLatin1String("As"), Qt::CaseInsensitive) == 0;
            }
            i = end;
        } else {
            // Only blanks may stand between As and its type.
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                afterAs = false;
            ++i;
        }
    }
    return names;
}

QString compose(const std::vector<Pick>& picks, const TypeText& typeText) {
    Composer composer(typeText);
    for (const Pick& pick : picks) {
        if (pick.isType) {
            composer.enter(pick.name);
            composer.writeDependencies(pick.text);
            composer.leave(pick.name);
        } else if (pick.isFunction) {
            composer.writeDependencies(pick.text);
        }
    }
    for (const Pick& pick : picks) {
        if (pick.isType) {
            if (composer.written(pick.name))
                continue;
            composer.markWritten(pick.name);
        }
        composer.append(pick.text);
    }
    return composer.text();
}

} // namespace TypeDependencies
