// How fast finding feels: every keystroke of a few typed searches, by name
// and through the declaration texts, in the matcher alone and through the
// find window (results shown, first match previewed), and the copy of 100
// picks with and without the types they use. Reads a real declaration file.
// Prints figures; sets no limits.
//   QT_QPA_PLATFORM=offscreen bench_find [DECLARATION-FILE]
#include "app/Globals.h"
#include "browser/ClipKey.h"
#include "browser/Lookup.h"
#include "convert/ConversionRun.h"
#include "copytext/CopyOptions.h"
#include "find/StoreNames.h"
#include "find/frmFind.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// What users type, one character at a time: common parts of API names, a
// word that is only in texts, and a run of half-width kana that finds nothing.
const QStringList Typed = {QStringLiteral("GetWindowRect"), QStringLiteral("clipboard"),
                           QStringLiteral("MAX_PATH"), QStringLiteral("lpRect As RECT"),
                           QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ")};

struct Keystrokes {
    std::vector<double> us;
    void report(const char* label) {
        std::sort(us.begin(), us.end());
        double sum = 0;
        for (double u : us)
            sum += u;
        std::printf("  %-34s %4zu keystrokes: mean %7.0f us, median %7.0f us, slowest %7.0f us\n", label,
                    us.size(), sum / static_cast<double>(us.size()), us[us.size() / 2], us.back());
    }
};

double microseconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1000.0;
}

void benchMatcher(const NameMatcher& matcher, bool inText, const char* label) {
    Keystrokes k;
    std::size_t found = 0;
    for (const QString& word : Typed) {
        for (qsizetype n = 1; n <= word.size(); ++n) {
            QElapsedTimer t;
            t.start();
            found += matcher.find(word.left(n), -1, inText).size();
            k.us.push_back(microseconds(t));
        }
    }
    k.report(label);
}

void benchWindow(const Lookup::TableNameList& tables, bool inText, const char* label) {
    frmFind window(nullptr, frmFind::Hooks{tables, [] { return true; }, [](const ListEntry&) {},
                                           [] {
                                               return CopyOptions{};
                                           }});
    window.OpenScreen();
    if (inText)
        window.findChild<QWidget*>(QStringLiteral("chkText"))->setProperty("checked", true);
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    QTest::keyClick(box, Qt::Key_A); // the names are read at the first search
    box->clear();
    QApplication::processEvents();
    Keystrokes k;
    for (const QString& word : Typed) {
        box->clear();
        QApplication::processEvents();
        for (QChar c : word) {
            QElapsedTimer t;
            t.start();
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // Painting included: the list and the preview as the user sees them.
            window.repaint();
            QApplication::processEvents();
            k.us.push_back(microseconds(t));
        }
    }
    k.report(label);
}

void benchCopy(const Lookup::TableNameList& tables, const std::vector<ListEntry>& picks, bool withTypes,
               const char* label) {
    std::vector<double> ms;
    qsizetype length = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        length = ShapedCopy::compose(tables, picks, CopyOptions{Scope::Private, withTypes}).size();
        ms.push_back(microseconds(t) / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  %-34s median %6.1f ms of 5 rounds; %lld characters\n", label, ms[2],
                static_cast<long long>(length));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORQUEL_SHARED_FILE);
    QTemporaryDir dir;
    gMdbPath = dir.filePath(QStringLiteral("Vorquel.mdb"));
    ConversionRun run;
    run.run(source);
    gJet.Disconnect();
    if (!run.Converted) {
        std::fprintf(stderr, "bench_find: %s could not be converted\n", qPrintable(source));
        return 1;
    }
    std::printf("Store of %s (default reading): %lld functions, %lld constants, %lld types\n",
                qPrintable(source), static_cast<long long>(run.recordCounts[0]),
                static_cast<long long>(run.recordCounts[1]), static_cast<long long>(run.recordCounts[2]));

    const Lookup::TableNameList tables = Lookup::standardTableNames();
    QElapsedTimer t;
    t.start();
    const NameMatcher matcher = StoreNames::load(tables);
    std::printf("Reading and folding every name and text once: %.1f ms, %d names\n\n",
                microseconds(t) / 1000.0, matcher.size());

    std::printf("Per keystroke, typing %lld words letter by letter (goal: under 20,000 us shown):\n",
                static_cast<long long>(Typed.size()));
    benchMatcher(matcher, false, "matcher, names");
    benchMatcher(matcher, true, "matcher, names and texts");
    benchWindow(tables, false, "find window, names");
    benchWindow(tables, true, "find window, names and texts");

    // Functions and types by chance, the same every run.
    std::mt19937 random(20261213);
    std::vector<const NameMatcher::Entry*> candidates;
    for (const NameMatcher::Entry* e : matcher.find(QStringLiteral("a"), -1, false))
        if (e->category != Lookup::Constants)
            candidates.push_back(e);
    std::vector<ListEntry> picks;
    for (int i = 0; i < 100 && !candidates.empty(); ++i) {
        const NameMatcher::Entry* e = candidates[random() % candidates.size()];
        picks.push_back(ListEntry{e->name, ClipKey::make(e->id, e->category)});
    }
    std::printf("\nCopy of %zu picks (functions and types), Private scope:\n", picks.size());
    benchCopy(tables, picks, false, "without types (baseline)");
    benchCopy(tables, picks, true, "with the types they use");
    return 0;
}
