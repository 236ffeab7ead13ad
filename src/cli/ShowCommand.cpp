#include "cli/Commands.h"

#include "app/Globals.h"
#include "browser/ClipList.h"
#include "browser/Lookup.h"
#include "cli/CliSupport.h"
#include "platform/AppError.h"

#include <vector>

namespace Cli {

const char* const ShowUsage = "usage: vorquel-cli show NAME... [--store FILE] [--category C] [--crlf]\n"
                              "  Prints the declaration of every NAME as Copy puts it on the clipboard:\n"
                              "  a type with its members and End Type, a name declared more than once\n"
                              "  once for each declaration, the names in the order given. NAME must match\n"
                              "  exactly, case included. --category (functions, constants, types or 0, 1,\n"
                              "  2) looks in that category only. Lines end in LF; --crlf keeps the CR LF\n"
                              "  of the clipboard. A NAME that matches nothing is named on stderr and the\n"
                              "  exit status is 1; the others are printed all the same.\n";

int showCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(ShowUsage));
        return ExitOk;
    }
    QString problem = args.error;
    std::vector<int> categories = {Lookup::Functions, Lookup::Constants, Lookup::Types};
    if (problem.isEmpty() && args.positional.isEmpty())
        problem = QStringLiteral("show takes at least one NAME");
    if (problem.isEmpty() && args.category) {
        if (const std::optional<int> c = categoryNumber(*args.category))
            categories = {*c};
        else
            problem = QStringLiteral("unknown category '%1'").arg(*args.category);
    }
    if (!problem.isEmpty())
        return usageError(problem, ShowUsage);

    gMdbPath = storePath(args);
    if (!storeIsUsable(gMdbPath))
        return ExitFailure;
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    int status = ExitOk;
    ClipList clips;
    try {
        for (const QString& name : args.positional) {
            bool found = false;
            for (int category : categories) {
                for (const ListEntry& entry : Lookup::findDeclarations(tables, category, name)) {
                    clips.append(entry);
                    found = true;
                }
            }
            if (!found) {
                printErr(QStringLiteral("vorquel-cli: no declaration is named '%1'").arg(name));
                status = ExitFailure;
            }
        }
    } catch (const AppError& e) {
        printErr(QStringLiteral("vorquel-cli: the store cannot be searched: %1").arg(e.description));
        return ExitFailure;
    }
    QString text = clips.CopyText(tables);
    if (!args.crlf)
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    printListing(text, true);
    return status;
}

} // namespace Cli
