/*
 * Implements the web command, which writes the store as a static page into a folder. The target
 * folder is classified before the store is opened, so a refused folder never touches the store.
 * All categories are read into memory, and only after that does SiteFolder::write run. A read
 * failure therefore leaves DIR untouched. On success it prints the index path and a count for each
 * category.
 */
#include "cli/Commands.h"

#include "store/ProgramStore.h"
#include "lookup/Lookup.h"
#include "cli/CliSupport.h"
#include "store/Category.h"
#include "platform/AppError.h"
#include "web/SiteData.h"
#include "web/SiteFolder.h"

#include <QDir>

namespace Cli {

const char* const WebUsage = "usage: vorquel-cli web DIR [--store FILE]\n"
                             "  Writes the store as a web page into DIR: index.html with its scripts and\n"
                             "  one data file per category. The page needs nothing else: open index.html\n"
                             "  from disk, or put the folder on any web server as it is. DIR is created\n"
                             "  when missing; an existing DIR must be empty or a page written here before,\n"
                             "  which is then written anew, so no other folder is ever overwritten.\n"
                             "  The new page is built beside DIR and takes its place in one step: DIR\n"
                             "  holds the old page or the new one, whole, even when the run fails or is\n"
                             "  killed. Files of your own in DIR are kept. A symbolic link where the\n"
                             "  page's own files go is refused; so is a second run into DIR at once.\n"
                             "  Prints the path of index.html and how many declarations it holds.\n";

int webCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(WebUsage));
        return ExitOk;
    }
    QString problem = args.error;
    // Every option except --store is refused here.
    if (problem.isEmpty() && (args.positional.size() != 1 || args.crlf || args.ignoreCase || args.withTypes ||
                              args.scope || args.allForms || args.text || args.category || args.value))
        problem = QStringLiteral("web takes one DIR and --store");
    if (problem.isEmpty() && args.positional.front().isEmpty())
        problem = QStringLiteral("DIR must not be empty");
    if (!problem.isEmpty())
        return usageError(problem, WebUsage);

    // A relative DIR is resolved against the current directory, so the messages and the printed
    // index path are absolute.
    const QString folder = QDir::current().absoluteFilePath(args.positional.front());
    switch (SiteFolder::examine(folder)) {
    case SiteFolder::State::Missing:
    case SiteFolder::State::Empty:
    // A missing folder, an empty one, or one that an earlier web run wrote may all be written; the
    // other states return before the store is touched.
    case SiteFolder::State::Ours:
        break;
    case SiteFolder::State::NotAFolder:
        printErr(QStringLiteral("vorquel-cli: %1 is not a folder").arg(folder));
        return ExitFailure;
    case SiteFolder::State::Foreign:
        printErr(QStringLiteral("vorquel-cli: %1 holds other files; name an empty or new folder, or one that "
                                "vorquel-cli web wrote before")
                     .arg(folder));
        return ExitFailure;
    }

    gMdbPath = storePath(args);
    if (!storeIsUsable(gMdbPath))
        return ExitFailure;
    SiteData::Categories categories;
    try {
        // Reading and writing are kept apart, so each has its own error message and writing begins
        // only after the read has fully succeeded.
        categories = SiteData::read(Lookup::standardTableNames());
    } catch (const AppError& e) {
        printErr(QStringLiteral("vorquel-cli: the store cannot be read: %1").arg(e.description));
        return ExitFailure;
    }
    try {
        SiteFolder::write(folder, categories);
    } catch (const AppError& e) {
        printErr(QStringLiteral("vorquel-cli: the page cannot be written: %1").arg(e.description));
        return ExitFailure;
    }
    QStringList counts;
    // categories is indexed by each category's number; the result reads, for example, "120
    // functions, 40 constants, 3 types".
    for (const Category::Info& info : Category::all())
        counts << QStringLiteral("%1 %2")
                      .arg(categories[static_cast<std::size_t>(info.number)].size())
                      .arg(info.word);
    printOut(SiteFolder::indexPath(folder) + QLatin1Char('\n') + counts.join(QStringLiteral(", ")) +
             QLatin1Char('\n'));
    return ExitOk;
}

} // namespace Cli
