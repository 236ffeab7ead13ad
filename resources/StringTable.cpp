#include "resources/StringTable.h"

#include "platform/AppError.h"

#include <QHash>

namespace {

const QHash<int, QString>& table() {
    static const QHash<int, QString> strings = {
        // The contact named in the system-error report.
        {101, QStringLiteral("Ｖｏｒｑｕｅｌ開発チーム")},
        {102, QStringLiteral("Vorquel")},
    };
    return strings;
}

} // namespace

QString LoadResString(int id) {
    const auto it = table().constFind(id);
    if (it == table().constEnd())
        throw AppError(326, QStringLiteral("Resource with identifier '%1' not found").arg(id));
    return *it;
}
