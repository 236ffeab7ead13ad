#include "store/StoreLocation.h"

#include "platform/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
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
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Vorquel"));
}

void prepareFolderFor(const QString& storePath) {
    const QString folder = QFileInfo(storePath).absolutePath();
    if (resolved(folder) == resolved(perUserFolder()))
        QDir().mkpath(folder);
}

} // namespace StoreLocation
