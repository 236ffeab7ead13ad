#include "cli/Commands.h"

#include "app/Globals.h"
#include "cli/CliSupport.h"
#include "convert/ConversionRun.h"

#include <QElapsedTimer>

namespace Cli {

const char* const ConvertUsage = "usage: vorquel-cli convert SOURCE [--store FILE]\n"
                                 "  Rebuilds the store from the declaration file SOURCE (code page 932 or\n"
                                 "  UTF-8). The store is the one 'vorquel-cli where' prints unless --store\n"
                                 "  names another file. When SOURCE cannot be read, the store is left as it\n"
                                 "  was.\n";

int convertCommand(const Arguments& args) {
    if (args.help) {
        printOut(QString::fromLatin1(ConvertUsage));
        return ExitOk;
    }
    if (!args.error.isEmpty() || args.positional.size() != 1 || args.category || args.crlf) {
        return usageError(args.error.isEmpty() ? QStringLiteral("convert takes one SOURCE") : args.error,
                          ConvertUsage);
    }
    gMdbPath = storePath(args);

    QElapsedTimer timer;
    timer.start();
    ConversionRun run;
    run.run(args.positional.front());
    gJet.Disconnect();
    if (!run.Converted)
        return ExitFailure;

    printOut(QStringLiteral("%1: Api %2, Const %3, Type %4, TypeItem %5 records; %6 lines read, %7 skipped; "
                            "%8 s\n")
                 .arg(gMdbPath)
                 .arg(run.recordCounts[0])
                 .arg(run.recordCounts[1])
                 .arg(run.recordCounts[2])
                 .arg(run.recordCounts[3])
                 .arg(run.linesRead)
                 .arg(run.skippedCount)
                 .arg(static_cast<double>(timer.nsecsElapsed()) / 1e9, 0, 'f', 3));
    return ExitOk;
}

} // namespace Cli
