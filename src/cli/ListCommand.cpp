#include "cli/Commands.h"

#include "app/Globals.h"
#include "browser/Lookup.h"
#include "cli/CliSupport.h"
#include "platform/AppError.h"
#include "store/Database.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace Cli {

const char* const ListUsage = "usage: vorquel-cli list CATEGORY LETTER [--store FILE]\n"
                              "  Prints the names of the category that begin with LETTER (A to Z, either\n"
                              "  case), one a line, in the order of the window's name list. CATEGORY is\n"
                              "  functions, constants or types, or 0, 1, 2.\n";

std::optional<int> categoryNumber(const QString& word) {
    static const QStringList words = {QStringLiteral("functions"), QStringLiteral("constants"),
                                      QStringLiteral("types")};
    for (int c = 0; c < static_cast<int>(words.size()); ++c)
        if (word.compare(words[c], Qt::CaseInsensitive) == 0 || word == QString::number(c))
            return c;
    return std::nullopt;
}

bool storeIsUsable(const QString& path) {
    // A missing or foreign store is no failure of the program but of the
    // file named: say so plainly rather than with the system-error report.
    if (!QFileInfo(path).isFile()) {
        printErr(
            QStringLiteral("vorquel-cli: there is no store at %1; 'vorquel-cli convert SOURCE' builds one")
                .arg(path));
        return false;
    }
    try {
        Database db(path, Database::Mode::OpenExisting);
        Database::Statement st = db.prepare(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Api', 'Const', 'Type', "
            "'TypeItem')"));
        const int rc = sqlite3_step(st.get());
        db.check(rc);
        if (rc == SQLITE_ROW && sqlite3_column_int(st.get(), 0) == 4)
            return true;
        printErr(
            QStringLiteral("vorquel-cli: %1 is not a declaration store: its tables are missing").arg(path));
    } catch (const AppError& e) {
        printErr(QStringLiteral("vorquel-cli: %1 is not a declaration store: %2").arg(path, e.description));
    }
    return false;
}

int listCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(ListUsage));
        return ExitOk;
    }
    QString problem = args.error;
    std::optional<int> category;
    if (problem.isEmpty() && (args.positional.size() != 2 || args.category || args.crlf || args.allForms))
        problem = QStringLiteral("list takes a CATEGORY and a LETTER");
    if (problem.isEmpty() && !(category = categoryNumber(args.positional[0])))
        problem = QStringLiteral("unknown category '%1'").arg(args.positional[0]);
    const QString letter = problem.isEmpty() ? args.positional[1].toUpper() : QString();
    if (problem.isEmpty() &&
        (letter.size() != 1 || letter[0] < QLatin1Char('A') || letter[0] > QLatin1Char('Z')))
        problem = QStringLiteral("LETTER must be one letter from A to Z, not '%1'").arg(args.positional[1]);
    if (!problem.isEmpty())
        return usageError(problem, ListUsage);

    gMdbPath = storePath(args);
    if (!storeIsUsable(gMdbPath))
        return ExitFailure;
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    const auto code = static_cast<std::int16_t>(letter[0].unicode());
    QString out;
    for (const ListEntry& entry : Lookup::ListNames(Lookup::tableName(tables, *category), code))
        out += entry.text + QLatin1Char('\n');
    printOut(out);
    return ExitOk;
}

} // namespace Cli
