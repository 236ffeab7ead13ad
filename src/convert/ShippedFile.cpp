#include "convert/ShippedFile.h"

#include "platform/ProgramFolders.h"

#include <QDir>
#include <QFile>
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

bool startsAsShipped(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray first = file.readLine(1024);
    if (first.startsWith("\xEF\xBB\xBF"))
        first.remove(0, 3);
    while (first.endsWith('\n') || first.endsWith('\r'))
        first.chop(1);
    return first == HeaderFirstLine;
}

} // namespace ShippedFile
