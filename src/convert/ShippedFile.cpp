#include "convert/ShippedFile.h"

#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace ShippedFile {

QString folderIn(const QString& dataFolder) {
    const QString folder = QDir::cleanPath(dataFolder);
    return QFileInfo(folder + QLatin1Char('/') + QLatin1String(FileName)).isFile() ? folder : QString();
}

QString folder() {
    return folderIn(ProgramFolders::dataFolder());
}

QString path() {
    const QString found = folder();
    return found.isEmpty() ? QString() : found + QLatin1Char('/') + QLatin1String(FileName);
}

} // namespace ShippedFile
