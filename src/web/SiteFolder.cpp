#include "web/SiteFolder.h"

#include "platform/AppError.h"
#include "store/Category.h"
#include "store/StopPoint.h"
#include "web/DataScript.h"
#include "web/SiteBuild.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Marks a folder as written by us, so a second run may write over it.
const QString MarkFile = QStringLiteral("vorquel-site.txt");
const QByteArray MarkText =
    "This folder is a web page written by vorquel-cli web; running it again rewrites it.\n";

const QString ResourceRoot = QStringLiteral(":/vorquel-site/");
const QString CategoriesFile = QStringLiteral("data/categories.js");
const QString FoldingFile = QStringLiteral("data/folding.js");

// The page's own files, inside the site: the mark, the files carried in the
// program, then the data.
QStringList ownFiles() {
    QStringList files{MarkFile};
    QDirIterator it(ResourceRoot.chopped(1), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(ResourceRoot.size());
    files << CategoriesFile;
    for (const Category::Info& info : Category::all())
        files << info.dataFile;
    files << FoldingFile;
    return files;
}

// The names at the top of the site that are the page's own; anything else
// there is the user's.
QStringList ownNames(const QStringList& files) {
    QStringList names;
    for (const QString& file : files) {
        const QString top = file.section(QLatin1Char('/'), 0, 0);
        if (!names.contains(top))
            names << top;
    }
    return names;
}

// A link where the page's own file or folder goes could lead anywhere: the
// run is refused rather than write or remove something outside the folder.
void refuseLinks(const QString& folder, const QStringList& files) {
    QStringList places;
    for (const QString& file : files) {
        for (qsizetype slash = file.indexOf(QLatin1Char('/')); slash > 0;
             slash = file.indexOf(QLatin1Char('/'), slash + 1))
            if (!places.contains(file.left(slash)))
                places << file.left(slash);
        places << file;
    }
    for (const QString& place : places) {
        const QString path = folder + QLatin1Char('/') + place;
        if (QFileInfo(path).isSymLink())
            throw AppError(
                75, QStringLiteral("%1 is a symbolic link; the page never writes through a link, which "
                                   "may lead out of its folder. Remove the link, or name another folder")
                        .arg(path));
    }
}

QByteArray resource(const QString& relative) {
    QFile file(ResourceRoot + relative);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(75,
                       QStringLiteral("the page's file %1 is missing from the program").arg(file.fileName()));
    return file.readAll();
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
    SiteBuild build(folder);
    const QString site = build.folder();
    const QStringList files = ownFiles();
    // Held now: what the folder holds is looked at again, as no other run
    // can change it any more.
    refuseLinks(site, files);
    if (const State state = examine(site); state == State::Foreign || state == State::NotAFolder)
        throw AppError(75, QStringLiteral("%1 holds other files; name an empty or new folder, or one that "
                                          "vorquel-cli web wrote before")
                               .arg(site));

    int dataWritten = 0;
    for (const QString& file : files) {
        QByteArray bytes;
        if (file == MarkFile) {
            bytes = MarkText;
        } else if (file == FoldingFile) {
            bytes = DataScript::caseFolding();
        } else if (file == CategoriesFile) {
            bytes = DataScript::categories();
        } else if (file.startsWith(QLatin1String("data/"))) {
            for (const Category::Info& info : Category::all())
                if (file == info.dataFile)
                    bytes =
                        DataScript::category(info.number, categories[static_cast<std::size_t>(info.number)]);
        } else {
            bytes = resource(file);
        }
        build.writeFile(file, bytes);
        if (file.startsWith(QLatin1String("data/")) && ++dataWritten == 1)
            StopPoint::reach("site-after-first-data-file");
    }
    build.keepOthers(ownNames(files));
    build.commit();
}

QString indexPath(const QString& folder) {
    return QDir(folder).absoluteFilePath(QStringLiteral("index.html"));
}

} // namespace SiteFolder
