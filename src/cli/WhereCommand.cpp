/*
 * Implements the where command, which prints the store path that the other commands would use. It
 * does this without probing or opening the store.
 */
#include "cli/Commands.h"

#include "cli/CliSupport.h"

namespace Cli {

const char* const WhereUsage = "usage: vorquel-cli where [--store FILE]\n"
                               "  Prints the path of the store that the other commands, and the window,\n"
                               "  use: Vorquel.mdb beside the program when it runs from a folder you can\n"
                               "  write and is not installed, otherwise Vorquel.mdb in the per-user data\n"
                               "  folder ($XDG_DATA_HOME/Vorquel). The file need not exist yet.\n";

int whereCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(WhereUsage));
        return ExitOk;
    }
    QString problem = args.error;
    // Refuses positionals and the options --category, --crlf and --value; other flags are not
    // checked here.
    if (problem.isEmpty() && !args.positional.isEmpty())
        problem = QStringLiteral("where takes no NAME");
    if (problem.isEmpty() && (args.category || args.crlf || args.value))
        problem = QStringLiteral("where takes only --store");
    if (!problem.isEmpty())
        return usageError(problem, WhereUsage);
    // Printed whether or not the file exists.
    printOut(storePath(args) + QLatin1Char('\n'));
    return ExitOk;
}

} // namespace Cli
