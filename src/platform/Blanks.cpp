#include "platform/Blanks.h"

namespace Blanks {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\u3000';
}

QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString trim(const QString& text) {
    return trimmed(text).toString();
}

} // namespace Blanks
