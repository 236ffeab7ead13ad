#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What every command of vorquel-cli shares: its arguments, where the store
// is, and messages on stderr instead of boxes.
namespace Cli {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

struct Arguments {
    QStringList positional;
    QString store;
    std::optional<QString> category;
    bool crlf = false;
    bool allForms = false;
    bool text = false;       // search: the declaration text too
    bool value = false;      // search: TEXT is a number, the constants of that value are wanted
    bool ignoreCase = false; // show: names without regard to case
    bool withTypes = false;  // show: the types the declarations use first
    std::optional<QString> scope;
    bool help = false;
    QString error; // set when the arguments do not parse
};

// Parses the words after the command name. Options: --store FILE,
// --category C, --scope S, --crlf, --text, --value, --ignore-case,
// --with-types, --all-forms, --help (each option with a value also as --name=value).
Arguments parse(const QStringList& words);

// The store path: --store made absolute, or the file the window uses too.
QString storePath(const Arguments& args);

// Boxes become lines on stderr; ending the program exits with status 1.
void installConsoleMessages();

// Says what is wrong with the arguments and how the command is used;
// returns the exit status for wrong usage.
int usageError(const QString& problem, const char* usage);

void printOut(const QString& text);
// Names or declarations from the store: as they are to a pipe or a file,
// with their control characters shown escaped on a terminal.
void printListing(const QString& text, bool keepLeadingTab);
void printErr(const QString& text);

// Flushes standard output at the end of a command and returns the exit
// status: status itself when every write went through, else failure, with
// the cause on stderr unless the reader had simply gone (a closed pipe).
int finishOutput(int status);

} // namespace Cli
