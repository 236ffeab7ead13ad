/*
 * Implements the show command, which prints declarations as Copy would place them on the
 * clipboard. Each NAME is looked up in every chosen category, and every declaration found is
 * appended to a ClipList in the order the names were given. After the lookups, the ClipList
 * renders the text with the CopyOptions built from --scope and --with-types. The CR LF line ends
 * are reduced to LF unless --crlf is given. A name with no match is reported and sets exit status
 * 1, but it does not stop the other names.
 */
#include "cli/Commands.h"

#include "cli/CliSupport.h"
#include "store/Category.h"
#include "lookup/ClipList.h"
#include "lookup/CopyOptions.h"
#include "lookup/Lookup.h"
#include "platform/AppError.h"
#include "store/ProgramStore.h"

#include <vector>

namespace Cli {

const char* const ShowUsage = "usage: vorquel-cli show NAME... [--store FILE] [--category C] [--crlf]\n"
                              "                         [--ignore-case] [--scope S] [--with-types]\n"
                              "  Prints the declaration of every NAME as Copy puts it on the clipboard:\n"
                              "  a type with its members and End Type, a name declared more than once\n"
                              "  once for each declaration, the names in the order given. NAME must match\n"
                              "  exactly, case included, unless --ignore-case is given (which also\n"
                              "  ignores the width of letters and kana, as search does). --category\n"
                              "  (functions, constants, types or 0, 1, 2) looks in that category only.\n"
                              "  Lines end in LF; --crlf keeps the CR LF of the clipboard. A NAME that\n"
                              "  matches nothing is named on stderr and the exit status is 1; the\n"
                              "  others are printed all the same.\n"
                              "  --scope public or private starts every declaration, constant and type\n"
                              "  line with that word (stored, the default, leaves them as they are).\n"
                              "  --with-types puts first every type and constant the declarations use\n"
                              "  (types after As, constants in constant values and array bounds),\n"
                              "  recursively, each once and before what uses it. The window's copy\n"
                              "  options do not apply here.\n";

int showCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(ShowUsage));
        return ExitOk;
    }
    QString problem = args.error;
    // By default this holds every category number in the order Category::all gives them;
    // --category narrows it to a single number.
    std::vector<int> categories;
    for (const Category::Info& info : Category::all())
        categories.push_back(info.number);
    if (problem.isEmpty() && args.allForms)
        problem = QStringLiteral("--all-forms is an option of convert");
    if (problem.isEmpty() && args.positional.isEmpty())
        problem = QStringLiteral("show takes at least one NAME");
    if (problem.isEmpty() && args.category) {
        if (const std::optional<int> c = Category::fromWord(*args.category))
            categories = {*c};
        else
            problem = QStringLiteral("unknown category '%1'").arg(*args.category);
    }
    // Only the command-line flags fill these options, so the window's own copy settings are never
    // read.
    CopyOptions options;
    options.withTypes = args.withTypes;
    // fromWord writes the parsed scope into options.scope and returns false for a word it does not
    // know.
    if (problem.isEmpty() && args.scope && !ScopeRewrite::fromWord(*args.scope, &options.scope))
        problem = QStringLiteral("unknown scope '%1' (stored, public or private)").arg(*args.scope);
    if (problem.isEmpty() && (args.text || args.value))
        problem = QStringLiteral("%1 belongs to search").arg(args.text ? "--text" : "--value");
    if (!problem.isEmpty())
        return usageError(problem, ShowUsage);

    gMdbPath = storePath(args);
    if (!storeIsUsable(gMdbPath))
        return ExitFailure;
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    // Remains ExitOk unless at least one NAME matches nothing.
    int status = ExitOk;
    ClipList clips;
    // Names and texts come from one store, whatever replaces it meanwhile:
    // an ID found in one store names another declaration in the next.
    CJet::Hold oneStore(gJet);
    try {
        for (const QString& name : args.positional) {
            bool found = false;
            // A name that exists in more than one category is appended once for each category, in
            // category order.
            for (int category : categories) {
                for (const Declaration& entry :
                     Lookup::findDeclarations(tables, category, name, args.ignoreCase)) {
                    clips.append(entry);
                    found = true;
                }
            }
            // The unmatched name is reported at once, on stderr, while the names that did match go
            // on to be printed.
            if (!found) {
                printErr(QStringLiteral("vorquel-cli: no declaration is named '%1'").arg(name));
                status = ExitFailure;
            }
        }
    } catch (const AppError& e) {
        printErr(QStringLiteral("vorquel-cli: the store cannot be searched: %1").arg(e.description));
        return ExitFailure;
    }
    // Called after the last lookup and before the text is rendered from tables.
    CJet::Hold::betweenSteps();
    QString text = clips.copyText(tables, options);
    // For example, "Type T\r\n\tA As Long" becomes "Type T\n\tA As Long"; with --crlf the text is
    // left unchanged.
    if (!args.crlf)
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    printListing(text, true);
    // The status can be 1 even though the matching declarations were printed.
    return status;
}

} // namespace Cli
