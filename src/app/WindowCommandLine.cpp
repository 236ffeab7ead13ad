#include "app/WindowCommandLine.h"

#include "platform/Application.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const char* const Name = "vorquel";

// The options that QGuiApplication, QApplication and the xcb platform read
// from the command line, with and without a value.
const char* const QtValueOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "geometry",
                                      "qwindowicon",
                                      "icon",
                                      "qwindowtitle",
                                      "title",
                                      "session",
                                      "display",
                                      "name",
                                      "visual",
                                      "style",
                                      "stylesheet",
                                      "qmljsdebugger"};
const char* const QtSwitches[] = {"reverse", "testability", "widgetcount", "nograb", "dograb", "qdebug"};

void printLine(std::FILE* stream, const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words;
}

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString file;
    QString function;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt says the same thing over several lines, naming every platform
        // plugin it knows; the user needs one.
        QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (display.isEmpty())
            display = qEnvironmentVariable("DISPLAY");
        printLine(stderr,
                  QStringLiteral("%1: cannot open a window: the display %2 cannot be reached")
                      .arg(QLatin1String(Name), display.isEmpty() ? QStringLiteral("named") : display));
        std::_Exit(1);
    }
    held.push_back({type, QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                    QString::fromUtf8(context.function), context.line, text});
}

} // namespace

namespace WindowCommandLine {

std::optional<int> answer(int argc, char** argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vorquel: a reference of Windows API declarations for Basic-style code.\n"
                       "Browses the store that a declaration file was converted into;\n"
                       "vorquel-cli works on the same store."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options (-platform xcb, -style fusion, -display :1 ...) belong
    // to the application object; they are known here only so that a word
    // that is neither ours nor Qt's can be refused before anything starts.
    for (const char* name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(argumentsOf(argc, argv))) {
        // As GNU programs answer a slip: what is wrong, where to look, status 2,
        // and no window and no hand-over to a running copy.
        printLine(stderr, QStringLiteral("%1: %2").arg(QLatin1String(Name), parser.errorText()));
        printLine(stderr, QStringLiteral("Try '%1 --help' for more information.").arg(QLatin1String(Name)));
        return 2;
    }

    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Without an application object the parser cannot know our name.
        text.replace(QStringLiteral("<executable_name>"), QLatin1String(Name));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        printLine(stdout, QStringLiteral("%1 %2").arg(QLatin1String(Name), Application::versionText()));
        return 0;
    }
    return std::nullopt;
}

bool displayNamed(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        for (const char* option : {"-platform", "--platform", "-display", "--display"})
            if (word == option || word.startsWith(QByteArray(option) + '='))
                return true;
    }
    printLine(stderr, QStringLiteral("%1: cannot open a window: no display is set (DISPLAY, WAYLAND_DISPLAY "
                                     "or QT_QPA_PLATFORM); vorquel-cli works without one")
                          .arg(QLatin1String(Name)));
    return false;
#else
    // Windows and macOS always have their one display.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

DisplayConnectionGuard::DisplayConnectionGuard() {
    previousHandler = qInstallMessageHandler(holdOrEnd);
}

DisplayConnectionGuard::~DisplayConnectionGuard() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : std::exchange(held, {})) {
        const QByteArray category = m.category.toUtf8();
        const QByteArray file = m.file.toUtf8();
        const QByteArray function = m.function.toUtf8();
        const QMessageLogContext context(file.constData(), m.line, function.constData(),
                                         category.constData());
        previousHandler(m.type, context, m.text);
    }
}

} // namespace WindowCommandLine
