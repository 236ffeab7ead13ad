#include "web/SiteFolder.h"

#include "platform/AppError.h"
#include "store/Category.h"
#include "web/DataScript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Marks a folder as written by us, so a second run may write over it.
const QString MarkFile = QStringLiteral("vorquel-site.txt");
const QByteArray MarkText =
    "This folder is a web page written by vorquel-cli web; running it again rewrites it.\n";

void writeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw AppError(75, QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).absolutePath()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(75, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

namespace SiteFolder {

State examine(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        return State::Missing;
    if (!info.isDir())
        return State::NotAFolder;
    const QDir dir(folder);
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return State::Empty;
    const QFileInfo mark(dir.filePath(MarkFile));
    if (mark.isFile()) {
        QFile file(mark.filePath());
        if (file.open(QIODevice::ReadOnly) && file.readAll() == MarkText)
            return State::Ours;
    }
    return State::Foreign;
}

void write(const QString& folder, const SiteData::Categories& categories) {
    const QDir dir(folder);
    // The mark goes first: a run cut short leaves a folder the next run may
    // finish.
    writeFile(dir.filePath(MarkFile), MarkText);
    QDirIterator it(QStringLiteral(":/vorquel-site"), QDir::Files, QDirIterator::Subdirectories);
    const QString root = QStringLiteral(":/vorquel-site/");
    while (it.hasNext()) {
        const QString source = it.next();
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(75, QStringLiteral("the page's file %1 is missing from the program").arg(source));
        writeFile(dir.filePath(source.mid(root.size())), file.readAll());
    }
    writeFile(dir.filePath(QStringLiteral("data/categories.js")), DataScript::categories());
    for (const Category::Info& info : Category::all())
        writeFile(dir.filePath(info.dataFile),
                  DataScript::category(info.number, categories[static_cast<std::size_t>(info.number)]));
    writeFile(dir.filePath(QStringLiteral("data/folding.js")), DataScript::caseFolding());
}

QString indexPath(const QString& folder) {
    return QDir(folder).absoluteFilePath(QStringLiteral("index.html"));
}

} // namespace SiteFolder
