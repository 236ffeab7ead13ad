#include "store/StatementText.h"

namespace StatementText {

std::vector<qsizetype> topLevelCommas(QStringView text, qsizetype from) {
    std::vector<qsizetype> commas;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            inString = !inString;
        else if (inString)
            continue;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth > 0)
            --depth;
        else if (c == QLatin1Char(',') && depth == 0)
            commas.push_back(i);
    }
    return commas;
}

} // namespace StatementText
