#include "cli/Commands.h"

#include "cli/CliSupport.h"
#include "convert/ConversionRun.h"
#include "store/ProgramStore.h"
#include "store/StoreProbe.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

namespace Cli {

const char* const ConvertUsage =
    "usage: vorquel-cli convert SOURCE [--store FILE] [--all-forms]\n"
    "  Rebuilds the store from the declaration file SOURCE (code page 932 or\n"
    "  UTF-8 or UTF-16). The store is the one 'vorquel-cli where' prints unless\n"
    "  --store names another file, which must be a declaration store or not\n"
    "  exist yet. The new store replaces the old one only when it is complete:\n"
    "  when SOURCE cannot be read, holds no declaration or the run fails, the\n"
    "  store is left as it was.\n"
    "  By default only lines that begin with \"Declare\", \"Public Const\" or\n"
    "  \"Type \" are read. --all-forms reads every form Basic accepts: any case,\n"
    "  Public/Private/Global before the keyword, \"Const\", \"Declare PtrSafe\";\n"
    "  declarations inside #If ... #End If are kept with their conditions, one\n"
    "  entry per name.\n";

namespace {

// A store named on the command line is replaced only when it is one: a
// slip of the arguments must not cost the user their declaration file, nor
// turn a device into a regular file. (The default store is rebuilt whatever
// it holds, so a damaged one can always be mended.)
bool mayReplace(const QString& source, const QString& store) {
    const QString sourceFile = QFileInfo(source).canonicalFilePath();
    if (!sourceFile.isEmpty() && sourceFile == QFileInfo(store).canonicalFilePath()) {
        printErr(QStringLiteral("vorquel-cli: SOURCE and --store name the same file: %1").arg(store));
        return false;
    }
    const StoreProbe probe = StoreProbe::examine(store, true);
    switch (probe.kind) {
    case StoreProbe::Kind::Missing:
    case StoreProbe::Kind::Store:
        return true;
    case StoreProbe::Kind::NotAFile:
        printErr(QStringLiteral(
                     "vorquel-cli: %1 is not a declaration store (not a regular file); it is left as it is")
                     .arg(store));
        return false;
    case StoreProbe::Kind::Locked:
        printErr(lockedMessage(store));
        return false;
    case StoreProbe::Kind::Foreign:
        break;
    }
    printErr(QStringLiteral("vorquel-cli: %1 is not a declaration store (%2); it is left as it is")
                 .arg(store, probe.detail));
    return false;
}

// What keeps SOURCE from being read, in words a user can act on; nothing
// when it looks readable. Checked before the run, whose report names only a
// number for the window's message box.
std::optional<QString> unreadable(const QString& source) {
    const QFileInfo info(source);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    if (!info.isReadable())
        return QStringLiteral("you have no permission to read it");
    return std::nullopt;
}

} // namespace

int convertCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(ConvertUsage));
        return ExitOk;
    }
    if (!args.error.isEmpty() || args.positional.size() != 1 || args.category || args.crlf || args.value) {
        return usageError(args.error.isEmpty() ? QStringLiteral("convert takes one SOURCE") : args.error,
                          ConvertUsage);
    }
    if (const std::optional<QString> why = unreadable(args.positional.front())) {
        printErr(QStringLiteral("vorquel-cli: cannot read %1: %2; the store is left as it was")
                     .arg(args.positional.front(), *why));
        return ExitFailure;
    }
    gMdbPath = storePath(args);
    if (!args.store.isEmpty() && !mayReplace(args.positional.front(), gMdbPath))
        return ExitFailure;

    QElapsedTimer timer;
    timer.start();
    ConversionRun run;
    run.allFormsSwitch = QStringLiteral("--all-forms");
    run.run(args.positional.front(),
            args.allForms ? ConversionRun::Reading::AllForms : ConversionRun::Reading::Default);
    gJet.Disconnect();
    if (!run.Converted)
        return ExitFailure;

    QStringList records;
    for (std::size_t i = 0; i < run.recordCounts.size(); ++i)
        records << QStringLiteral("%1 %2").arg(run.TableNames[i]).arg(run.recordCounts[i]);
    printOut(QStringLiteral("%1: %2 records; %3 lines read, %4 skipped; %5 s\n")
                 .arg(gMdbPath, records.join(QStringLiteral(", ")))
                 .arg(run.linesRead)
                 .arg(run.skippedCount)
                 .arg(static_cast<double>(timer.nsecsElapsed()) / 1e9, 0, 'f', 3));
    if (run.readAsShipped)
        return ExitOk;
    if (run.allFormsOnlyLines > 0)
        printErr(QStringLiteral("vorquel-cli: declaration lines not read: %1, written in forms that only "
                                "--all-forms reads (\"Const\", Public/Private/Global, lower case); convert "
                                "again with --all-forms to store them")
                     .arg(run.allFormsOnlyLines));
    else if (run.groupedOrContinuedLines > 0)
        printErr(QStringLiteral("vorquel-cli: lines taken apart: %1 open an #If group or go on in the next "
                                "line, which only --all-forms reads whole; convert again with --all-forms to "
                                "store them so")
                     .arg(run.groupedOrContinuedLines));
    return ExitOk;
}

} // namespace Cli
