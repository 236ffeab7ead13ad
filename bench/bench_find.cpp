// How fast finding feels: every keystroke of a few typed searches, by name
// and through the declaration texts, in the matcher alone and through the
// find window (results shown, first match previewed), and the copy of 100
// picks with and without the types they use. Reads a real declaration file.
// A generated file of about 15,000 lines follows as a second store: with its
// constants it holds several thousand names, as many as the real file read
// in every form, read in the all-forms reading. The opening of the window
// is measured too: how long the names take to come in off the window's
// thread, and the longest event the window's thread handled meanwhile.
// Prints figures; sets no limits.
//   bench_find [DECLARATION-FILE]   (default: the shipped file of this build)
#include "DeclarationGenerator.h"

#include "convert/ConversionRun.h"
#include "find/frmFind.h"
#include "lookup/ClipKey.h"
#include "lookup/CopyOptions.h"
#include "lookup/ShapedCopy.h"
#include "lookup/Lookup.h"
#include "lookup/StoreNames.h"
#include "store/ProgramStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// What users type, one character at a time: common parts of API names, a
// word that is only in texts, and a run of half-width kana that finds nothing.
const QStringList Typed = {QStringLiteral("GetWindowRect"), QStringLiteral("clipboard"),
                           QStringLiteral("MAX_PATH"), QStringLiteral("lpRect As RECT"),
                           QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ")};

double processMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Wall-clock time is what the user waits; processor time is shown beside it
// because this machine is shared and the wall clock also counts the others.
struct Stopwatch {
    Stopwatch() {
        m_wall.start();
        m_cpu = processMicroseconds();
    }
    double wall() const { return static_cast<double>(m_wall.nsecsElapsed()) / 1000.0; }
    double cpu() const { return processMicroseconds() - m_cpu; }

private:
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

struct Keystrokes {
    std::vector<double> wall, cpu;
    void add(const Stopwatch& s) {
        wall.push_back(s.wall());
        cpu.push_back(s.cpu());
    }
    static void summary(std::vector<double> v, double* mean, double* median, double* slowest) {
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double u : v)
            sum += u;
        *mean = sum / static_cast<double>(v.size());
        *median = v[v.size() / 2];
        *slowest = v.back();
    }
    void report(const char* label) const {
        double wm, wd, ws, cm, cd, cs;
        summary(wall, &wm, &wd, &ws);
        summary(cpu, &cm, &cd, &cs);
        std::printf("  %-30s %3zu keys: mean %6.0f / %6.0f, median %6.0f / %6.0f, slowest %6.0f / %6.0f us\n",
                    label, wall.size(), wm, cm, wd, cd, ws, cs);
    }
};

// Times every event the window's thread delivers while measuring is on.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!measuring)
            return QApplication::notify(receiver, event);
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        longest = std::max(longest, static_cast<double>(t.nsecsElapsed()) / 1000.0);
        return done;
    }
    bool measuring = false;
    double longest = 0;
};

TimedApplication* timedApp() {
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

frmFind::Hooks hooksFor(const Lookup::TableNameList& tables) {
    return frmFind::Hooks{tables, [] { return true; }, [] {}, [](const Declaration&) {},
                          [] {
                              return CopyOptions{};
                          }};
}

void typeKey(QLineEdit* box, QChar c) {
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The window opened and a key typed at once, as a user does: the names come
// in off the window's thread while its events go on; then a key typed once
// they are in. Beside it, what the first key cost when the names were read
// on the window's thread, in the key's own event.
void benchOpening(const Lookup::TableNameList& tables) {
    {
        Stopwatch t;
        const NameMatcher matcher = StoreNames::load(tables);
        const std::size_t found = matcher.find(QStringLiteral("G"), -1, false).size();
        std::printf("  %-44s %8.1f / %8.1f ms (%zu found)\n", "names read in the first key's event (old way)",
                    t.wall() / 1000.0, t.cpu() / 1000.0, found);
    }
    frmFind window(nullptr, hooksFor(tables));
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    QSignalSpy loaded(&window, &frmFind::namesLoaded);
    TimedApplication* app = timedApp();
    Stopwatch t;
    window.OpenScreen();
    // From the first key on: the window's first showing is not the names'.
    app->longest = 0;
    app->measuring = true;
    typeKey(box, QLatin1Char('G'));
    const bool in = loaded.wait(600000);
    const double wall = t.wall();
    const double cpu = t.cpu();
    app->measuring = false;
    if (!in) {
        std::printf("  the names did not come in within ten minutes\n");
        return;
    }
    std::printf("  %-44s %8.1f / %8.1f ms (whole process)\n", "open + key to its results (names read aside)",
                wall / 1000.0, cpu / 1000.0);
    std::printf("  %-44s %8.1f ms\n", "longest event on the window's thread meanwhile",
                app->longest / 1000.0);
    box->clear();
    QApplication::processEvents();
    Stopwatch first;
    typeKey(box, QLatin1Char('G'));
    window.repaint();
    QApplication::processEvents();
    std::printf("  %-44s %8.1f / %8.1f ms\n", "a key typed once the names are in, to results",
                first.wall() / 1000.0, first.cpu() / 1000.0);
}

void benchMatcher(const NameMatcher& matcher, bool inText, const char* label) {
    Keystrokes k;
    std::size_t found = 0;
    for (const QString& word : Typed) {
        for (qsizetype n = 1; n <= word.size(); ++n) {
            Stopwatch t;
            found += matcher.find(word.left(n), -1, inText).size();
            k.add(t);
        }
    }
    k.report(label);
    std::printf("  %-30s %zu matches in all\n", "", found);
}

void benchWindow(const Lookup::TableNameList& tables, bool inText, const char* label) {
    frmFind window(nullptr, hooksFor(tables));
    QSignalSpy loaded(&window, &frmFind::namesLoaded);
    window.OpenScreen();
    if (!loaded.wait(600000))
        return;
    if (inText)
        window.findChild<QWidget*>(QStringLiteral("chkText"))->setProperty("checked", true);
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    Keystrokes k;
    for (const QString& word : Typed) {
        box->clear();
        QApplication::processEvents();
        for (QChar c : word) {
            Stopwatch t;
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // Painting included: the list and the preview as the user sees them.
            window.repaint();
            QApplication::processEvents();
            k.add(t);
        }
    }
    k.report(label);
}

void benchCopy(const Lookup::TableNameList& tables, const std::vector<Declaration>& picks, bool withTypes,
               const char* label) {
    std::vector<std::pair<double, double>> ms;
    qsizetype length = 0;
    for (int round = 0; round < 5; ++round) {
        Stopwatch t;
        length = ShapedCopy::compose(tables, picks, CopyOptions{Scope::Private, withTypes}).size();
        ms.emplace_back(t.cpu() / 1000.0, t.wall() / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  %-30s median %6.1f / %6.1f ms of 5 rounds; %lld characters\n", label, ms[2].second,
                ms[2].first, static_cast<long long>(length));
}

// One store: conversion, the keystrokes, the copies.
int benchStore(const QString& source, const QString& label, ConversionRun::Reading reading) {
    QTemporaryDir dir;
    gMdbPath = dir.filePath(QStringLiteral("Vorquel.mdb"));
    ConversionRun run;
    run.run(source, reading);
    gJet.Disconnect();
    if (!run.Converted) {
        std::fprintf(stderr, "bench_find: %s could not be converted\n", qPrintable(source));
        return 1;
    }
    std::printf("\n%s: %lld functions, %lld constants, %lld types\n", qPrintable(label),
                static_cast<long long>(run.IdCounters[0]), static_cast<long long>(run.IdCounters[1]),
                static_cast<long long>(run.IdCounters[2]));

    const Lookup::TableNameList tables = Lookup::standardTableNames();
    Stopwatch t;
    const NameMatcher matcher = StoreNames::load(tables);
    std::printf("Reading and folding every name and text once: %.1f / %.1f ms, %d names\n", t.wall() / 1000.0,
                t.cpu() / 1000.0, matcher.size());

    std::printf("Opening the find window (wall clock / processor time):\n");
    benchOpening(tables);

    std::printf("Per keystroke, %lld words typed letter by letter (wall clock / processor time; goal: under "
                "20,000 us shown):\n",
                static_cast<long long>(Typed.size()));
    benchMatcher(matcher, false, "matcher, names");
    benchMatcher(matcher, true, "matcher, names and texts");
    benchWindow(tables, false, "find window, names");
    benchWindow(tables, true, "find window, names and texts");

    // Functions and types by chance, the same every run.
    std::mt19937 random(20261213);
    std::vector<const Declaration*> candidates;
    for (const Declaration* e : matcher.find(QStringLiteral("a"), -1, false))
        if (e->category != Category::Constants)
            candidates.push_back(e);
    std::vector<Declaration> picks;
    for (int i = 0; i < 100 && !candidates.empty(); ++i)
        picks.push_back(*candidates[random() % candidates.size()]);
    std::printf("Copy of %zu picks (functions and types), Private scope (wall clock / processor time):\n",
                picks.size());
    benchCopy(tables, picks, false, "without types (baseline)");
    benchCopy(tables, picks, true, "with the types they use");
    return 0;
}

} // namespace

// The offscreen platform warns at every window it cannot size or raise;
// nothing a reader of the figures needs.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: bench_find [DECLARATION-FILE]\n"
                        "Times finding as the user types on the store of the file (default: %s, or %s\n"
                        "where that was not generated), then on a generated file read in every form.\n",
                        VORQUEL_SHIPPED_FILE, VORQUEL_SHARED_FILE);
            return 0;
        }
    }
    if (argc > 2) {
        std::fprintf(stderr, "bench_find: one declaration file at most (see --help)\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    TimedApplication app(argc, argv);
    QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORQUEL_SHIPPED_FILE);
    if (argc == 1 && !QFileInfo::exists(source))
        source = QStringLiteral(VORQUEL_SHARED_FILE);
    if (!QFileInfo(source).isFile()) {
        std::fprintf(stderr, "bench_find: %s is not a file\n", qPrintable(source));
        return 1;
    }
    if (benchStore(source, QStringLiteral("Store of %1, default reading").arg(source),
                   ConversionRun::Reading::Default) != 0)
        return 1;
    QTemporaryDir dir;
    const QString generated = dir.filePath(QStringLiteral("generated.txt"));
    const DeclarationGenerator::Summary file = DeclarationGenerator(1).write(generated);
    return benchStore(generated,
                      QStringLiteral("Store of a generated file of %1 lines, all-forms reading")
                          .arg(static_cast<qlonglong>(file.lines)),
                      ConversionRun::Reading::AllForms);
}
