#include "store/StoreLocation.h"

#include "platform/AppError.h"
#include "platform/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString FileName = QStringLiteral("Vorquel.mdb");

// /bin and /usr/bin are one folder on a merged-/usr system: compare the folders
// the links lead to, and the plain paths where a folder does not exist.
QString resolved(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

namespace StoreLocation {

QString storePathFor(const Folders& folders) {
    const QFileInfo program(folders.program);
    const bool installed = resolved(folders.program) == resolved(folders.installedBin);
    // A store left beside a program the user cannot write is not used either:
    // it could be read but never rebuilt.
    if (!installed && program.isDir() && program.isWritable())
        return QDir(folders.program).filePath(FileName);
    return QDir(folders.perUser).filePath(FileName);
}

QString storePath() {
    return storePathFor(
        {QCoreApplication::applicationDirPath(), ProgramFolders::installedBinFolder(), perUserFolder()});
}

QString perUserFolder() {
    // A relative XDG_DATA_HOME is to be ignored: the store would depend on
    // the folder the program happens to be started in.
    const QString fromEnvironment = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    const QString data = !fromEnvironment.isEmpty() && QDir::isRelativePath(fromEnvironment)
                             ? QDir::homePath() + QStringLiteral("/.local/share")
                             : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(data + QStringLiteral("/Vorquel"));
}

void prepareFolderFor(const QString& storePath) {
    const QString folder = QFileInfo(storePath).absolutePath();
    if (resolved(folder) != resolved(perUserFolder()))
        return;
    const QFileInfo info(folder);
    if (!info.isDir() && !QDir().mkpath(folder))
        throw AppError(75, QStringLiteral("保存データのフォルダを作れません: %1").arg(folder));
    if (!QFileInfo(folder).isWritable())
        throw AppError(75, QStringLiteral("保存データのフォルダに書き込めません: %1").arg(folder));
}

} // namespace StoreLocation
