/*
 * Implements the search command, which looks up names in one of two ways. With --value it parses
 * TEXT as a number and lists constants with their values. Otherwise it matches names, and
 * optionally declaration text, through a NameMatcher built from the standard tables. The arguments
 * are validated first, then the store is probed, then the matching runs under a CJet::Hold. Each
 * output line is built with tab-separated columns, and the exit status reports whether anything
 * matched.
 */
#include "cli/Commands.h"

#include "cli/CliSupport.h"
#include "store/Category.h"
#include "cli/TerminalText.h"
#include "lookup/ConstantValues.h"
#include "lookup/Lookup.h"
#include "lookup/StoreNames.h"
#include "lookup/ValueQuery.h"
#include "platform/AppError.h"
#include "store/ProgramStore.h"

namespace Cli {

const char* const SearchUsage =
    "usage: vorquel-cli search TEXT [--store FILE] [--category C] [--text]\n"
    "       [--value]\n"
    "  Prints every name that contains TEXT (blanks around it ignored), without\n"
    "  regard to case or to the width of kana and Latin letters, one a line as\n"
    "  CATEGORY<TAB>NAME, in the order of the find window: names equal to TEXT,\n"
    "  then names that begin with it, then names that contain it, each group in\n"
    "  category order (functions, constants, types) and name-list order. A\n"
    "  function is also found by its exported name (Alias); such a line adds\n"
    "  <TAB>ALIAS. --category (functions, constants, types or 0, 1, 2)\n"
    "  searches that category only; --text also matches the declaration's\n"
    "  text (a type's members included), listed after every name.\n"
    "  --value reads TEXT as a number, as VBA reads a literal (5, -2147024891,\n"
    "  &H80070005; &HFFFF is -1, &HFFFF& is 65535) or, written 0x..., as C reads\n"
    "  it, and prints the constants of that value as constants<TAB>NAME<TAB>VALUE:\n"
    "  equal, or the same 32 bits. ERROR_* come first, then HRESULTs (E_*, *_E_*,\n"
    "  S_OK, S_FALSE), then STATUS_*, then the rest; &H8007xxxx also lists the\n"
    "  ERROR_* of value xxxx. Exit status 0 with matches, 1 with none.\n";

int searchCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(SearchUsage));
        return ExitOk;
    }
    QString problem = args.error;
    // -1 means that no category was given, so every category is searched; --category replaces it
    // with that category's number.
    int category = -1;
    // Refuses the options of show and convert, so that they are not silently ignored.
    if (problem.isEmpty() && (args.positional.size() != 1 || args.crlf || args.ignoreCase || args.withTypes ||
                              args.scope || args.allForms))
        problem = QStringLiteral("search takes one TEXT and the options shown");
    // Only an empty TEXT is refused here; TEXT made only of blanks passes this check.
    if (problem.isEmpty() && args.positional.front().isEmpty())
        problem = QStringLiteral("TEXT must not be empty");
    // A value search lists only constants, so a category filter or a text match would have no
    // meaning there.
    if (problem.isEmpty() && args.value && (args.text || args.category))
        problem = QStringLiteral("--value lists constants by their value alone: no --category, no --text");
    std::optional<ValueQuery::Number> number;
    // number is parsed only with --value; for example, "&HFFFF" and "&HFFFF&" give different
    // numbers, as the usage text explains.
    if (problem.isEmpty() && args.value && !(number = ValueQuery::read(args.positional.front())))
        problem = QStringLiteral("'%1' is no number as VBA or C writes it").arg(args.positional.front());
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
    QString out;
    bool any = false;
    CJet::Hold oneStore(gJet);
    try {
        // Two separate paths: a value search over the loaded constants, or a name search through
        // the matcher.
        if (number) {
            const std::vector<ConstantValues::Valued> constants =
                ConstantValues::load(Lookup::standardTableNames());
            for (const ValueQuery::Match& m : ValueQuery::find(constants, *number)) {
                // m.index indexes into constants, so the vector must outlive the loop. Each line
                // reads constants<TAB>NAME<TAB>VALUE, with the value written in decimal.
                out += Category::of(Category::Constants).word + QLatin1Char('\t') + constants[m.index].name +
                       QLatin1Char('\t') + m.value.decimal() + QLatin1Char('\n');
                any = true;
            }
        } else {
            const NameMatcher matcher = StoreNames::load(Lookup::standardTableNames());
            // find returns pointers into matcher, which stays in scope for the whole loop.
            for (const Declaration* entry : matcher.find(args.positional.front(), category, args.text)) {
                out += Category::of(entry->category).word + QLatin1Char('\t') + entry->name;
                // foundBy is set only when the match came from another name, such as an alias; it
                // then adds a third column.
                if (!entry->foundBy.isEmpty())
                    out += QLatin1Char('\t') + entry->foundBy;
                out += QLatin1Char('\n');
                any = true;
            }
        }
    } catch (const AppError& e) {
        printErr(QStringLiteral("vorquel-cli: the store cannot be searched: %1").arg(e.description));
        return ExitFailure;
    }
    printOut(out);
    // Whatever was gathered is printed, even if it is empty; the exit status is 1 when there was
    // no match, which is not the same as the error at 176.
    return any ? ExitOk : ExitFailure;
}

} // namespace Cli
