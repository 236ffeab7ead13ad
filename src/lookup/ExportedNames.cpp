#include "lookup/ExportedNames.h"

#include <QRegularExpression>

namespace ExportedNames {

QStringList of(QStringView text) {
    QStringList found;
    // Nearly every function of a store has none: not worth the expression.
    if (!text.contains(QLatin1String("alias"), Qt::CaseInsensitive))
        return found;
    // Blanks between the words, or a line continuation (" _" and the line
    // end) where the all-forms reading kept the original lines.
    static const QString Gap = QStringLiteral(R"((?:[ \t]+_[ \t]*\r?\n[ \t]*|[ \t]+))");
    static const QRegularExpression Declare(
        QStringLiteral(
            R"re(^[ \t]*(?:(?:Public|Private)%1)?Declare%1(?:PtrSafe%1)?(?:Function|Sub)%1[^\s"(]+%1)re"
            R"re(Lib%1"[^"\r\n]*"%1Alias%1"([^"\r\n]+)")re")
            .arg(Gap),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator it = Declare.globalMatch(text.toString());
    while (it.hasNext()) {
        const QString alias = it.next().captured(1);
        if (!found.contains(alias, Qt::CaseInsensitive))
            found << alias;
    }
    return found;
}

} // namespace ExportedNames
