#include "platform/Application.h"
#include "screens/frmStartUp.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both programs as a user starts them from a terminal without a display:
// what they print, where, and with which status. None of these may reach the
// single-instance lock, whose folder must stay empty.
struct CommandCase {
    const char* name;
    const char* program;
    QStringList args;
    const char* display; // nullptr: no display variable at all
    int status;
    const char* out; // stdout must contain this ("" : must be empty)
    const char* err; // stderr must contain this ("" : must be empty)
    bool oneErrLine;
};

QString version() {
    // The version screen writes "Ver. 2.00.01".
    return frmStartUp::VersionText(Application::major(), Application::minor(), Application::revision())
        .mid(5);
}

class ProgramCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ProgramCommandLine, AnswersWithoutADisplay) {
    const CommandCase& c = GetParam();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (c.display)
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORQUEL_BIN_DIR "/") + QString::fromLatin1(c.program), c.args);
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), c.status) << err.toStdString();

    QString expectedOut = QString::fromUtf8(c.out);
    expectedOut.replace(QStringLiteral("VERSION"), version());
    if (expectedOut.isEmpty()) {
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    } else {
        EXPECT_TRUE(out.contains(expectedOut)) << out.toStdString();
    }
    if (*c.err == '\0') {
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    } else {
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    }
    if (c.oneErrLine) {
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    }
    EXPECT_TRUE(QDir(runtime.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

const QString Version = QStringLiteral("--version");
const QString Help = QStringLiteral("--help");

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramCommandLine,
    ::testing::Values(
        CommandCase{"WindowVersion", "vorquel", {Version}, nullptr, 0, "vorquel VERSION\n", "", false},
        CommandCase{"WindowShortVersion",
                    "vorquel",
                    {QStringLiteral("-v")},
                    nullptr,
                    0,
                    "vorquel VERSION\n",
                    "",
                    false},
        // A display that cannot be reached is not even tried for these.
        CommandCase{
            "WindowVersionWithDeadDisplay", "vorquel", {Version}, ":4711", 0, "vorquel VERSION\n", "", false},
        CommandCase{"WindowHelp", "vorquel", {Help}, nullptr, 0, "Usage: vorquel [options]", "", false},
        CommandCase{"WindowShortHelp", "vorquel", {QStringLiteral("-h")}, nullptr, 0, "--version", "", false},
        CommandCase{"WindowNoDisplay", "vorquel", {}, nullptr, 1, "", "no display is set", true},
        CommandCase{
            "WindowDisplayRefuses", "vorquel", {}, ":4711", 1, "", "display :4711 cannot be reached", true},
        // An unknown option is a usage error before the display is tried or
        // a running copy is asked to come forward; Qt's own options pass.
        CommandCase{"WindowUnknownOption",
                    "vorquel",
                    {QStringLiteral("--bogus")},
                    ":4711",
                    2,
                    "",
                    "vorquel: Unknown option 'bogus'.\nTry 'vorquel --help'",
                    false},
        CommandCase{"WindowUnknownShortOption",
                    "vorquel",
                    {QStringLiteral("-x"), Help},
                    nullptr,
                    2,
                    "",
                    "Unknown option 'x'",
                    false},
        CommandCase{"WindowQtOptionsPass",
                    "vorquel",
                    {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-reverse"),
                     QStringLiteral("-qwindowtitle=T"), QStringLiteral("--session"), QStringLiteral("s1")},
                    ":4711",
                    1,
                    "",
                    "display :4711 cannot be reached",
                    true},
        CommandCase{"CliVersion", "vorquel-cli", {Version}, nullptr, 0, "vorquel-cli VERSION\n", "", false},
        CommandCase{"CliHelp", "vorquel-cli", {Help}, nullptr, 0, "where [--store FILE]", "", false},
        CommandCase{"CliNoArguments", "vorquel-cli", {}, nullptr, 2, "", "Commands:", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
