#include "platform/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolders {

QString installedBinFolder() {
    return QDir::cleanPath(QStringLiteral(VORQUEL_INSTALL_FULL_BINDIR));
}

QString dataFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(VORQUEL_DATA_FROM_BIN));
}

} // namespace ProgramFolders
