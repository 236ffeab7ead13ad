#include "platform/UserSettings.h"

#include "platform/AppError.h"

#include <QSettings>

namespace {
QString path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

namespace UserSettings {

QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, appName, appName);
    const QVariant value = settings.value(path(section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, appName, appName);
    settings.setValue(path(section, key), value);
    // Write now, so that a failing store shows here rather than at exit.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw AppError(75, QStringLiteral("パス名が無効です。") + QStringLiteral(" (") + settings.fileName() +
                               QLatin1Char(')'));
}

} // namespace UserSettings
