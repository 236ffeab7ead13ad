#include "platform/UserSettings.h"

#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

QString path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// The files that a settings object for appName reads as it is made: the
// program's own and the organisation's. Where QSettings keeps them (a test
// may move them) is learnt from one made for a name that has no files.
QStringList filesOf(const QString& appName) {
    static const QString Probe = QStringLiteral(".vorquel-settings-probe");
    const QFileInfo probe(QSettings(QSettings::NativeFormat, QSettings::UserScope, Probe, Probe).fileName());
    const QString base = QFileInfo(probe.path()).path() + QLatin1Char('/');
    const QString suffix = QLatin1Char('.') + probe.suffix();
    return {base + appName + QLatin1Char('/') + appName + suffix, base + appName + suffix};
}

// A settings object would read a pipe until a writer came, perhaps never;
// a folder or a file without read permission reads as nothing at best. Such
// a place is never opened: the first one found, or nothing when all are fit.
QString unfitFile(const QString& appName) {
    for (const QString& file : filesOf(appName)) {
        const QFileInfo info(file);
        if (info.exists() && (!info.isFile() || !info.isReadable()))
            return file;
    }
    return QString();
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
    if (!unfitFile(appName).isEmpty())
        return defaultValue;
    const auto settings = open(appName);
    // Whatever a damaged file seems to hold is noise, not a setting.
    if (settings->status() == QSettings::FormatError)
        return defaultValue;
    const QVariant value = settings->value(path(section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    if (const QString file = unfitFile(appName); !file.isEmpty())
        throw AppError(
            75, QFileInfo(file).isFile()
                    ? QStringLiteral("設定ファイルを読み書きする権限がありません: %1").arg(file)
                    : QStringLiteral("設定ファイルの場所に通常のファイルでないものがあります: %1").arg(file));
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
        throw AppError(75, QStringLiteral("設定ファイルに書き込めません: %1").arg(settings->fileName()));
}

} // namespace UserSettings
