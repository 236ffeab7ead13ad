/*
 * Implements the list command, which prints the names of one category that begin with one letter.
 * listCommand checks the arguments in a fixed order and keeps only the first problem it finds. It
 * then probes the store with storeIsUsable and lists the names under a CJet::Hold. The output is
 * gathered in full before anything is printed, so a failed listing prints only its error. The
 * other commands in the cli folder call storeIsUsable and lockedMessage from here.
 */
#include "cli/Commands.h"

#include "cli/CliSupport.h"
#include "store/Category.h"
#include "lookup/Lookup.h"
#include "platform/AppError.h"
#include "store/ProgramStore.h"
#include "store/StoreProbe.h"

namespace Cli {

// Printed on stdout for --help, and handed to usageError along with the problem when the arguments
// are wrong.
const char* const ListUsage = "usage: vorquel-cli list CATEGORY LETTER [--store FILE]\n"
                              "  Prints the names of the category that begin with LETTER (A to Z, either\n"
                              "  case), one a line, in the order of the window's name list. CATEGORY is\n"
                              "  functions, constants or types, or 0, 1, 2.\n";

QString lockedMessage(const QString& path) {
    return QStringLiteral("vorquel-cli: the store %1 is locked by another program (database is locked); try "
                          "again when it is done")
        .arg(path);
}

// Returns true only for Kind::Store. Every other kind that the switch lists prints one line on
// stderr and returns false, so the caller only has to exit with ExitFailure.
bool storeIsUsable(const QString& path) {
    // A missing or foreign store is no failure of the program but of the
    // file named: say so plainly rather than with the system-error report.
    const StoreProbe probe = StoreProbe::examine(path, false);
    switch (probe.kind) {
    case StoreProbe::Kind::Store:
        return true;
    case StoreProbe::Kind::Missing:
        printErr(
            QStringLiteral("vorquel-cli: there is no store at %1; 'vorquel-cli convert SOURCE' builds one")
                .arg(path));
        break;
    case StoreProbe::Kind::NotAFile:
        printErr(QStringLiteral("vorquel-cli: %1 is not a declaration store: not a regular file").arg(path));
        break;
    case StoreProbe::Kind::Locked:
        printErr(lockedMessage(path));
        break;
    case StoreProbe::Kind::Foreign:
        printErr(QStringLiteral("vorquel-cli: %1 is not a declaration store: %2").arg(path, probe.detail));
        break;
    }
    return false;
}

int listCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(ListUsage));
        return ExitOk;
    }
    // The checks below each run only while problem is still empty, so the usage error names the
    // first fault, starting with any that the parser recorded.
    QString problem = args.error;
    std::optional<int> category;
    if (problem.isEmpty() &&
        (args.positional.size() != 2 || args.category || args.crlf || args.allForms || args.value))
        problem = QStringLiteral("list takes a CATEGORY and a LETTER");
    // The assignment fills category as a side effect; a word that fromWord rejects leaves it empty
    // and sets the problem.
    if (problem.isEmpty() && !(category = Category::fromWord(args.positional[0])))
        problem = QStringLiteral("unknown category '%1'").arg(args.positional[0]);
    // Computed only once the two positionals are known to exist, so positional[1] is never read
    // out of range; for example, "q" becomes "Q".
    const QString letter = problem.isEmpty() ? args.positional[1].toUpper() : QString();
    // Checks a single UTF-16 unit from A to Z: "ab" fails on its size, and "é" fails because its
    // uppercase form "É" lies outside the range.
    if (problem.isEmpty() &&
        (letter.size() != 1 || letter[0] < QLatin1Char('A') || letter[0] > QLatin1Char('Z')))
        problem = QStringLiteral("LETTER must be one letter from A to Z, not '%1'").arg(args.positional[1]);
    if (!problem.isEmpty())
        return usageError(problem, ListUsage);

    // The global store path is set before the probe and the lookups that follow.
    gMdbPath = storePath(args);
    if (!storeIsUsable(gMdbPath))
        return ExitFailure;
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    // The lookup takes the letter as its UTF-16 code: "Q" is passed as 81, which always fits in 16
    // bits because the letter is in A to Z.
    const auto code = static_cast<std::int16_t>(letter[0].unicode());
    QString out;
    // The hold lasts until the function returns, covering the whole listing.
    CJet::Hold oneStore(gJet);
    try {
        for (const Declaration& entry : Lookup::ListNames(tables, *category, code))
            out += entry.name + QLatin1Char('\n');
    } catch (const AppError& e) {
        // An ID the window's list could not hold either (text, or past 32
        // bits): a damaged or foreign store, said in one line.
        printErr(QStringLiteral("vorquel-cli: the store cannot be listed: %1").arg(e.description));
        // Nothing from a partly read listing is printed, because out is printed only after the
        // loop has finished.
        return ExitFailure;
    }
    printListing(out, false);
    return ExitOk;
}

} // namespace Cli
