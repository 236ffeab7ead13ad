/*
 * Entry point for vorquel-cli, which handles the help and version words itself and dispatches
 * every other command by name. run takes the first argument as the command, parses the rest with
 * Cli::parse, and calls the matching handler. main sets up the application first, and passes the
 * final status through Cli::finishOutput.
 */
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "messages/StringTable.h"
#include "platform/Application.h"
#include "platform/XdgFolders.h"

#include <QCoreApplication>

#include <functional>
#include <map>

namespace {

const char* const Overview =
    "vorquel-cli: the declaration store from the command line.\n"
    "\n"
    "Commands:\n"
    "  convert SOURCE [--store FILE] [--all-forms]\n"
    "                                  rebuild the store from a declaration file\n"
    "  list CATEGORY LETTER [--store FILE]\n"
    "                                  the names of a category beginning with LETTER\n"
    "  show NAME... [--store FILE] [--category C] [--crlf] [--ignore-case]\n"
    "       [--scope stored|public|private] [--with-types]\n"
    "                                  the declarations as Copy puts them on the\n"
    "                                  clipboard\n"
    "  search TEXT [--store FILE] [--category C] [--text]\n"
    "                                  the names that contain TEXT, as the find\n"
    "                                  window lists them\n"
    "  web DIR [--store FILE]          write the store as a web page into DIR\n"
    "  where [--store FILE]            the store file these commands use\n"
    "  --version                       the version\n"
    "\n"
    "The store is the file the window uses, unless --store names another:\n"
    "Vorquel.mdb beside the program when it runs from a folder you can write and\n"
    "is not installed, otherwise Vorquel.mdb in the per-user data folder\n"
    "($XDG_DATA_HOME/Vorquel). 'vorquel-cli where' prints it.\n"
    "'vorquel-cli COMMAND --help' tells more.\n"
    "Exit status: 0 done, 1 failed (the reason is on stderr), 2 wrong usage.\n";

// Exit codes: no arguments or an unknown command gives ExitUsage, help and version give ExitOk,
// and anything else gives the command's own result.
int run(const QCoreApplication& app) {
    // Drops the program's own path, so that words[0] is the command.
    QStringList words = app.arguments().mid(1);
    // With no arguments at all, the overview goes to stderr as a usage error rather than to
    // stdout.
    if (words.isEmpty()) {
        Cli::printErr(QString::fromLatin1(Overview).trimmed());
        return Cli::ExitUsage;
    }
    // These three help words are recognised only in the first position; after a command name,
    // --help goes to that command.
    if (words.front() == QLatin1String("--help") || words.front() == QLatin1String("-h") ||
        words.front() == QLatin1String("help")) {
        Cli::printOut(QString::fromLatin1(Overview));
        return Cli::ExitOk;
    }
    if (words.front() == QLatin1String("--version")) {
        Cli::printOut(QStringLiteral("vorquel-cli %1\n").arg(Application::versionText()));
        return Cli::ExitOk;
    }

    // Only these six names are dispatched; the map is looked up by exact, case-sensitive name.
    const std::map<QString, std::function<int(const Cli::Arguments&)>> commands = {
        {QStringLiteral("convert"), Cli::convertCommand}, {QStringLiteral("list"), Cli::listCommand},
        {QStringLiteral("show"), Cli::showCommand},       {QStringLiteral("search"), Cli::searchCommand},
        {QStringLiteral("web"), Cli::webCommand},         {QStringLiteral("where"), Cli::whereCommand},
    };
    const QString name = words.takeFirst();
    const auto it = commands.find(name);
    if (it == commands.end()) {
        Cli::printErr(QStringLiteral("vorquel-cli: unknown command '%1'").arg(name));
        Cli::printErr(QString::fromLatin1(Overview).trimmed());
        return Cli::ExitUsage;
    }
    // The arguments after the command are parsed once, and each handler decides whether a parse
    // error stored in args.error stops it.
    return it->second(Cli::parse(words));
}

} // namespace

int main(int argc, char** argv) {
    // Runs before QCoreApplication is constructed.
    XdgFolders::ignoreRelative();
    QCoreApplication app(argc, argv);
    Application::setTitle(LoadResString(102));
    Cli::installConsoleMessages();
    // Output that did not reach its file is a failure, however the command went.
    return Cli::finishOutput(run(app));
}
