#include "convert/LineRules.h"

#include "platform/TextCodec.h"

namespace LineRules {

namespace {

const QChar Space = QLatin1Char(' ');
const QChar Tab = QLatin1Char('\t');

QString trimSpaces(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == Space)
        ++begin;
    while (end > begin && text[end - 1] == Space)
        --end;
    return text.mid(begin, end - begin).toString();
}

// The text after the first occurrence of a keyword, or nothing.
std::optional<QStringView> after(QStringView line, QLatin1String keyword) {
    const qsizetype at = line.indexOf(keyword);
    if (at < 0)
        return std::nullopt;
    return line.mid(at + keyword.size());
}

// Keeps the text up to and including its first blank; without one, nothing.
QString cutAfterFirstSpace(QStringView text) {
    const qsizetype at = text.indexOf(Space);
    if (at < 0)
        return QString();
    return trimSpaces(text.left(at + 1));
}

std::optional<QStringView> nameText(QStringView line, LineClass lineClass) {
    if (lineClass == Function) {
        if (auto t = after(line, QLatin1String("Function ")))
            return t;
        return after(line, QLatin1String("Sub "));
    }
    if (lineClass == Constant)
        return after(line, QLatin1String("Public Const "));
    return std::nullopt;
}

bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isSurrogate();
}

} // namespace

bool startsWithIdentifier(QStringView name) {
    if (name.isEmpty())
        return false;
    char32_t first = name.front().unicode();
    if (name.size() > 1 && name[0].isHighSurrogate() && name[1].isLowSurrogate())
        first = QChar::surrogateToUcs4(name[0], name[1]);
    return QChar::isLetterOrNumber(first) || (first == U'_' && name.size() > 1 && isIdentifierChar(name[1]));
}

std::optional<QString> clean(const QString& raw) {
    qsizetype end = raw.indexOf(QLatin1Char('\''));
    if (end < 0)
        end = raw.size();
    qsizetype begin = 0;
    while (begin < end && raw[begin] == Space)
        ++begin;
    while (end > begin && raw[end - 1] == Space)
        --end;
    if (begin == end)
        return std::nullopt;
    if (raw[begin] == Tab)
        ++begin;
    // Most lines need no cutting at all: share the line rather than copy it.
    if (begin == 0 && end == raw.size())
        return raw;
    return raw.mid(begin, end - begin);
}

LineClass ClassifyLine(const QString& line, bool& inType) {
    if (inType) {
        if (line.startsWith(QLatin1String("End Type"))) {
            inType = false;
            return Other;
        }
        return TypeMember;
    }
    if (line.startsWith(QLatin1String("Declare")))
        return Function;
    if (line.startsWith(QLatin1String("Public Const")))
        return Constant;
    if (line.startsWith(QLatin1String("Type "))) {
        inType = true;
        return TypeHeader;
    }
    return Other;
}

QString ExtractName(const QString& line, LineClass lineClass) {
    switch (lineClass) {
    case Function:
    case Constant: {
        const auto text = nameText(line, lineClass);
        return text ? cutAfterFirstSpace(*text) : QString();
    }
    case TypeHeader: {
        const auto text = after(line, QLatin1String("Type "));
        return text ? trimSpaces(*text) : QString();
    }
    default:
        return QString();
    }
}

QString identifierAfterKeyword(const QString& line, LineClass lineClass) {
    const auto text = nameText(line, lineClass);
    if (!text)
        return QString();
    qsizetype begin = 0;
    while (begin < text->size() && (*text)[begin] == Space)
        ++begin;
    qsizetype end = begin;
    while (end < text->size() && isIdentifierChar((*text)[end]))
        ++end;
    return text->mid(begin, end - begin).toString();
}

std::int16_t prefix(const QString& name) {
    if (name.isEmpty())
        return 0;
    char32_t first = name.front().unicode();
    if (name.size() > 1 && QChar::isHighSurrogate(first) && name[1].isLowSurrogate())
        first = QChar::surrogateToUcs4(name[0], name[1]);
    const char32_t upper = QChar::toUpper(first);
    if (upper < 0x80)
        return static_cast<std::int16_t>(upper);
    return TextCodec::cp932Code(upper);
}

qsizetype characterCount(const QString& text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
            --count, ++i;
    return count;
}

std::vector<QString> pieces(const QString& line) {
    std::vector<QString> out;
    pieces(line, out);
    return out;
}

void pieces(const QString& line, std::vector<QString>& out) {
    out.clear();
    // Most lines fit one piece: share the line itself rather than copy it.
    if (line.size() <= PieceLength) {
        if (!line.isEmpty())
            out.push_back(line);
        return;
    }
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype end = start;
        for (int n = 0; n < PieceLength && end < line.size(); ++n) {
            if (line[end].isHighSurrogate() && end + 1 < line.size() && line[end + 1].isLowSurrogate())
                end += 2;
            else
                end += 1;
        }
        out.push_back(line.mid(start, end - start));
        start = end;
    }
}

} // namespace LineRules
