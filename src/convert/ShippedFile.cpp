#include "convert/ShippedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ShippedFile {

QString folderFor(const QString& binFolder) {
    const QString folder = QDir::cleanPath(binFolder + QStringLiteral("/../share/vorquel"));
    const QFileInfo file(folder + QLatin1Char('/') + QLatin1String(FileName));
    return file.isFile() ? folder : QString();
}

QString folder() {
    return folderFor(QCoreApplication::applicationDirPath());
}

} // namespace ShippedFile
