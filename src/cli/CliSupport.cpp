#include "cli/CliSupport.h"

#include "cli/TerminalText.h"
#include "platform/MessagePresenter.h"
#include "platform/SystemError.h"
#include "store/StoreLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

// The first failure to write standard output, as errno had it; -1 while
// every write went through.
int outputFailure = -1;

void noteOutputFailure() {
    if (outputFailure < 0)
        outputFailure = errno;
}

// One line per box: the report's line breaks become blanks, so a failure
// reads as a single line on stderr.
class ConsolePresenter : public MessagePresenter {
public:
    int show(const MessageBoxRequest& box) override {
        QString text = box.text;
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        Cli::printErr(QStringLiteral("vorquel-cli: ") + text.simplified());
        return 1;
    }
};

} // namespace

namespace Cli {

Arguments parse(const QStringList& words) {
    Arguments args;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        auto value = [&](const QString& option) -> std::optional<QString> {
            if (w.startsWith(option + QLatin1Char('=')))
                return w.mid(option.size() + 1);
            if (w == option) {
                if (i + 1 >= words.size()) {
                    args.error = QStringLiteral("%1 needs a value").arg(option);
                    return std::nullopt;
                }
                return words[++i];
            }
            return std::nullopt;
        };
        if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            args.help = true;
        } else if (w == QLatin1String("--crlf")) {
            args.crlf = true;
        } else if (w == QLatin1String("--all-forms")) {
            args.allForms = true;
        } else if (w == QLatin1String("--text")) {
            args.text = true;
        } else if (w == QLatin1String("--value")) {
            args.value = true;
        } else if (w == QLatin1String("--ignore-case")) {
            args.ignoreCase = true;
        } else if (w == QLatin1String("--with-types")) {
            args.withTypes = true;
        } else if (w.startsWith(QLatin1String("--scope"))) {
            if (auto v = value(QStringLiteral("--scope")))
                args.scope = *v;
            else if (args.error.isEmpty())
                args.error = QStringLiteral("unknown option %1").arg(w);
        } else if (w.startsWith(QLatin1String("--store"))) {
            if (auto v = value(QStringLiteral("--store"))) {
                // An empty name is a slip, not a request for the default
                // store: taking it so would replace the window's store.
                if (v->isEmpty())
                    args.error = QStringLiteral("--store needs a file name");
                args.store = *v;
            } else if (args.error.isEmpty()) {
                args.error = QStringLiteral("unknown option %1").arg(w);
            }
        } else if (w.startsWith(QLatin1String("--category"))) {
            if (auto v = value(QStringLiteral("--category")))
                args.category = *v;
            else if (args.error.isEmpty())
                args.error = QStringLiteral("unknown option %1").arg(w);
        } else if (w == QLatin1String("--")) {
            for (++i; i < words.size(); ++i)
                args.positional << words[i];
        } else if (w.startsWith(QLatin1String("--")) && w.size() > 2) {
            args.error = QStringLiteral("unknown option %1").arg(w);
        } else {
            args.positional << w;
        }
        if (!args.error.isEmpty())
            break;
    }
    return args;
}

QString storePath(const Arguments& args) {
    if (!args.store.isEmpty())
        return QFileInfo(args.store).absoluteFilePath();
    return StoreLocation::storePath();
}

void installConsoleMessages() {
    Messages::setPresenter(std::make_unique<ConsolePresenter>());
}

int usageError(const QString& problem, const char* usage) {
    printErr(QStringLiteral("vorquel-cli: ") + problem);
    printErr(QString::fromLatin1(usage).trimmed());
    return ExitUsage;
}

void printListing(const QString& text, bool keepLeadingTab) {
    printOut(TerminalText::stdoutIsTerminal() ? TerminalText::escapeControls(text, keepLeadingTab) : text);
}

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
        static_cast<std::size_t>(bytes.size()))
        noteOutputFailure();
}

void printErr(const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    errno = 0;
    if (std::fflush(stdout) != 0)
        noteOutputFailure();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

int finishOutput(int status) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        noteOutputFailure();
    if (outputFailure < 0)
        return status;
    // A reader that has gone (head, a pager that was quit) wanted no more:
    // nothing to report, as with any other tool in a pipe.
    if (outputFailure != EPIPE) {
        const QByteArray bytes = QStringLiteral("vorquel-cli: cannot write the output: %1\n")
                                     .arg(SystemError::describe(outputFailure))
                                     .toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    }
    return status == ExitOk ? ExitFailure : status;
}

} // namespace Cli
