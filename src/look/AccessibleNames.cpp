#include "look/AccessibleNames.h"

namespace AccessibleNames {

QString fromCaption(const QString& caption) {
    // Japanese captions carry the key in brackets after the words.
    const qsizetype bracket = caption.indexOf(QStringLiteral("(&"));
    QString name = bracket >= 0 ? caption.left(bracket) : caption;
    name.remove(QLatin1Char('&'));
    return name.trimmed();
}

} // namespace AccessibleNames
