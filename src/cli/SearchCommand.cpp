#include "cli/Commands.h"

#include "cli/CliSupport.h"
#include "store/Category.h"
#include "cli/TerminalText.h"
#include "lookup/Lookup.h"
#include "lookup/StoreNames.h"
#include "platform/AppError.h"
#include "store/ProgramStore.h"

namespace Cli {

const char* const SearchUsage = "usage: vorquel-cli search TEXT [--store FILE] [--category C] [--text]\n"
                                "  Prints every name that contains TEXT (blanks around it ignored), without\n"
                                "  regard to case or to the width of kana and Latin letters, one a line as\n"
                                "  CATEGORY<TAB>NAME, in the order of the find window: names equal to TEXT,\n"
                                "  then names that begin with it, then names that contain it, each group in\n"
                                "  category order (functions, constants, types) and name-list order. A\n"
                                "  function is also found by its exported name (Alias); such a line adds\n"
                                "  <TAB>ALIAS. --category (functions, constants, types or 0, 1, 2)\n"
                                "  searches that category only; --text also matches the declaration's\n"
                                "  text (a type's members included), listed after every name. Exit\n"
                                "  status 0 with matches, 1 with none.\n";

int searchCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(SearchUsage));
        return ExitOk;
    }
    QString problem = args.error;
    int category = -1;
    if (problem.isEmpty() && (args.positional.size() != 1 || args.crlf || args.ignoreCase || args.withTypes ||
                              args.scope || args.allForms))
        problem = QStringLiteral("search takes one TEXT and the options shown");
    if (problem.isEmpty() && args.positional.front().isEmpty())
        problem = QStringLiteral("TEXT must not be empty");
    if (problem.isEmpty() && args.category) {
        if (const std::optional<int> c = Category::fromWord(*args.category))
            category = *c;
        else
            problem = QStringLiteral("unknown category '%1'").arg(*args.category);
    }
    if (!problem.isEmpty())
        return usageError(problem, SearchUsage);

    gMdbPath = storePath(args);
    if (!storeIsUsable(gMdbPath))
        return ExitFailure;
    std::vector<const Declaration*> found;
    NameMatcher matcher;
    CJet::Hold oneStore(gJet);
    try {
        matcher = StoreNames::load(Lookup::standardTableNames());
        found = matcher.find(args.positional.front(), category, args.text);
    } catch (const AppError& e) {
        printErr(QStringLiteral("vorquel-cli: the store cannot be searched: %1").arg(e.description));
        return ExitFailure;
    }
    QString out;
    for (const Declaration* entry : found) {
        out += Category::of(entry->category).word + QLatin1Char('\t') + entry->name;
        if (!entry->foundBy.isEmpty())
            out += QLatin1Char('\t') + entry->foundBy;
        out += QLatin1Char('\n');
    }
    printOut(out);
    return found.empty() ? ExitFailure : ExitOk;
}

} // namespace Cli
