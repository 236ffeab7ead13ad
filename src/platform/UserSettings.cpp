#include "platform/UserSettings.h"

#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

QString path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// The files a settings object for appName would read, in the order it
// would look in them: the user's (the program's own, then the
// organisation's), then the same two in every system-wide configuration
// folder. Where QSettings keeps the user's (a test may move them) is learnt
// from one made for a name that has no files.
struct Places {
    QString base;   // the user's folder, with a slash
    QString suffix; // ".conf"
    QStringList system;
};

Places places() {
    static const QString Probe = QStringLiteral(".vorquel-settings-probe");
    const QFileInfo probe(QSettings(QSettings::NativeFormat, QSettings::UserScope, Probe, Probe).fileName());
    // The first location is the user's own folder, named by base.
    return {QFileInfo(probe.path()).path() + QLatin1Char('/'), QLatin1Char('.') + probe.suffix(),
            QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).mid(1)};
}

QStringList filesOf(const QString& appName) {
    const auto [base, suffix, system] = places();
    QStringList files{base + appName + QLatin1Char('/') + appName + suffix, base + appName + suffix};
    for (const QString& folder : system)
        files << folder + QLatin1Char('/') + appName + QLatin1Char('/') + appName + suffix;
    for (const QString& folder : system)
        files << folder + QLatin1Char('/') + appName + suffix;
    return files;
}

constexpr int UserFiles = 2;

// A settings object would read a pipe until a writer came, perhaps never;
// a folder or a file without read permission reads as nothing at best. Such
// a place is never opened.
bool unfit(const QString& file) {
    const QFileInfo info(file);
    return info.exists() && (!info.isFile() || !info.isReadable());
}

// Each file is read by a settings object of its own, made for that file
// alone: one made for the application name would open every file above as it
// is made, the unfit ones too.
std::unique_ptr<QSettings> open(const QString& file) {
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

bool readsBack(const QString& file, const QString& key, const QString& value) {
    const auto settings = open(file);
    const QVariant stored = settings->value(key);
    return settings->status() == QSettings::NoError && stored.isValid() && stored.toString() == value;
}

} // namespace

namespace UserSettings {

QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    for (const QString& file : filesOf(appName)) {
        if (!QFileInfo::exists(file) || unfit(file))
            continue;
        const auto settings = open(file);
        // Whatever a damaged file seems to hold is noise, not a setting.
        if (settings->status() == QSettings::FormatError)
            continue;
        const QVariant value = settings->value(path(section, key));
        if (value.isValid())
            return value.toString();
    }
    return defaultValue;
}

void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    const QStringList files = filesOf(appName);
    // Only the user's own files are ours to mend; an unfit file of the system
    // is simply never read.
    for (const QString& file : files.mid(0, UserFiles)) {
        if (!unfit(file))
            continue;
        throw AppError(
            75, QFileInfo(file).isFile()
                    ? QStringLiteral("設定ファイルを読み書きする権限がありません: %1").arg(file)
                    : QStringLiteral("設定ファイルの場所に通常のファイルでないものがあります: %1").arg(file));
    }
    const QString file = files.front();
    auto settings = open(file);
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
        settings.reset();
        if (readsBack(file, path(section, key), value))
            return;
        QFile::remove(file);
        settings = open(file);
        write();
    }
    if (settings->status() != QSettings::NoError)
        throw AppError(75, QStringLiteral("設定ファイルに書き込めません: %1").arg(settings->fileName()));
}

QString unfitQtFile() {
    const auto [base, suffix, system] = places();
    static const QString QtProject = QStringLiteral("QtProject");
    QStringList files{base + QtProject + suffix};
    for (const QString& folder : system)
        files << folder + QLatin1Char('/') + QtProject + suffix;
    files << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/user-dirs.dirs");
    for (const QString& file : files)
        if (unfit(file))
            return file;
    return QString();
}

} // namespace UserSettings
