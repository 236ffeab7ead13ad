#include "web/SiteFolder.h"

#include "platform/AppError.h"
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

const char* const DataFiles[] = {"data/functions.js", "data/constants.js", "data/types.js"};

const QString ResourceRoot = QStringLiteral(":/vorquel-site/");

// The page's own files, inside the site: the mark, the files carried in the
// program, then the data.
QStringList ownFiles() {
    QStringList files{MarkFile};
    QDirIterator it(ResourceRoot.chopped(1), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(ResourceRoot.size());
    for (const char* data : DataFiles)
        files << QString::fromLatin1(data);
    files << QStringLiteral("data/folding.js");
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
        } else if (file == QLatin1String("data/folding.js")) {
            bytes = DataScript::caseFolding();
        } else if (file.startsWith(QLatin1String("data/"))) {
            for (int c = 0; c < 3; ++c)
                if (file == QLatin1String(DataFiles[c]))
                    bytes = DataScript::category(c, categories[static_cast<std::size_t>(c)]);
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
