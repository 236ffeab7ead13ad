#include "platform/UserSettings.h"

#include "platform/AppError.h"

#include <QFile>
#include <QSettings>

#include <memory>

namespace {

QString path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

std::unique_ptr<QSettings> open(const QString& appName) {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, appName, appName);
}

bool readsBack(const QString& appName, const QString& key, const QString& value) {
    const auto settings = open(appName);
    const QVariant stored = settings->value(key);
    return settings->status() == QSettings::NoError && stored.isValid() && stored.toString() == value;
}

} // namespace

namespace UserSettings {

QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const auto settings = open(appName);
    // Whatever a damaged file seems to hold is noise, not a setting.
    if (settings->status() == QSettings::FormatError)
        return defaultValue;
    const QVariant value = settings->value(path(section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    auto settings = open(appName);
    const auto write = [&] {
        settings->setValue(path(section, key), value);
        // Write now, so that a failing store shows here rather than at exit.
        settings->sync();
    };
    write();
    if (settings->status() == QSettings::FormatError) {
        // The old file could not be read (random bytes, a NUL). That is no
        // failed write, and taken for one it would end the program at every
        // start for a file the user cannot mend from within it. Qt may have
        // written the new file all the same; if not, the damaged one, which
        // held no setting, makes way for a sound one.
        const QString file = settings->fileName();
        settings.reset();
        if (readsBack(appName, path(section, key), value))
            return;
        QFile::remove(file);
        settings = open(appName);
        write();
    }
    if (settings->status() != QSettings::NoError)
        throw AppError(75, QStringLiteral("パス名が無効です。") + QStringLiteral(" (") +
                               settings->fileName() + QLatin1Char(')'));
}

} // namespace UserSettings
