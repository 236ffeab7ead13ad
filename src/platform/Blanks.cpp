#include "platform/Blanks.h"

namespace Blanks {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\u3000';
}

QString trim(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace Blanks
