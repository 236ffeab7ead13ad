// How fast the browser reads the store: every letter of every category
// listed, and the copy text of 1,000 picks, from a store converted from a
// generated declaration file. Prints figures; sets no limits.
//   bench_lookup [SCALE]
#include "DeclarationGenerator.h"

#include "convert/ConversionRun.h"
#include "lookup/ClipKey.h"
#include "lookup/ClipList.h"
#include "lookup/Lookup.h"
#include "store/ProgramStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Each letter of each category is listed this many times and the times are summed, so the printed
// per-listing figure is the sum divided by the number of listings.
constexpr int ListingRounds = 10;
// The copy is timed this many rounds, and the round in the middle by processor time is the one
// printed.
constexpr int CopyRounds = 5;
// Each benchCopy call gets this many keys, and its per-pick figures divide the chosen round's time
// by it.
constexpr int Picks = 1000;

// Wall-clock time is what the user waits; the process's processor time is
// shown beside it because this machine is shared, and under load the wall
// clock also counts the time other programs had.
struct Stopwatch {
    Stopwatch() { restart(); }
    void restart() {
        m_wall.start();
        m_cpu = processMicroseconds();
    }
    // Both readings are in microseconds since the last restart: the wall clock's nanoseconds
    // divided by 1,000, and the process's processor time minus the value taken at restart.
    double wall() const { return static_cast<double>(m_wall.nsecsElapsed()) / 1000.0; }
    double cpu() const { return processMicroseconds() - m_cpu; }

private:
    // Reads the processor time used by the whole process and converts seconds and nanoseconds to
    // microseconds.
    static double processMicroseconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

// Sums the microseconds of several stopwatches; wall and processor time are kept apart so both can
// be averaged the same way.
struct Figure {
    double wall = 0;
    double cpu = 0;
    void add(const Stopwatch& s) {
        wall += s.wall();
        cpu += s.cpu();
    }
};

// The index is the category number handed to Lookup::ListNames and used in picksOf: 0 functions, 1
// constants, 2 types.
const char* const CategoryNames[] = {"functions", "constants", "types"};

void benchListing(const Lookup::TableNameList& tables) {
    std::printf("\nListing, each letter A-Z of each category, %d rounds (wall clock / processor time):\n",
                ListingRounds);
    Figure all;
    for (int category = 0; category < 3; ++category) {
        Figure total, slowest;
        char slowestLetter = 'A';
        std::size_t names = 0, slowestNames = 0;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            Figure figure;
            std::size_t count = 0;
            for (int round = 0; round < ListingRounds; ++round) {
                Stopwatch watch;
                // Only the last round's size is kept, since every round lists the same letter.
                count = Lookup::ListNames(tables, category, letter).size();
                figure.add(watch);
            }
            names += count;
            // The slowest letter is chosen by processor time, not wall time; the strict comparison
            // keeps the earlier letter on a tie.
            if (figure.cpu > slowest.cpu) {
                slowest = figure;
                slowestLetter = letter;
                slowestNames = count;
            }
            total.wall += figure.wall;
            total.cpu += figure.cpu;
        }
        // 26 letters times 10 rounds gives 260 listings per category; the slowest letter is
        // divided by the rounds alone because it is one letter.
        const int count = 26 * ListingRounds;
        std::printf(
            "  %-9s %6zu names: %7.0f / %7.0f us per listing; slowest letter %c (%zu names) %7.0f / %7.0f "
            "us\n",
            CategoryNames[category], names, total.wall / count, total.cpu / count, slowestLetter,
            slowestNames, slowest.wall / ListingRounds, slowest.cpu / ListingRounds);
        all.wall += total.wall;
        all.cpu += total.cpu;
    }
    // 3 categories times 26 letters times 10 rounds gives 780 listings in all.
    const int count = 3 * 26 * ListingRounds;
    std::printf("  every listing %7.0f / %7.0f us on average (goal: under 2,000 us)\n", all.wall / count,
                all.cpu / count);
}

void benchCopy(const Lookup::TableNameList& tables, const char* label,
               const std::vector<std::int32_t>& keys) {
    // Each key is split back into the category and id that ClipKey packed into it; no other field
    // of the declaration is filled.
    ClipList clips;
    for (std::int32_t key : keys) {
        Declaration picked;
        picked.category = ClipKey::fromValue(key).category();
        picked.id = ClipKey::fromValue(key).id();
        clips.append(picked);
    }
    std::vector<Figure> rounds;
    qsizetype length = 0;
    for (int round = 0; round < CopyRounds; ++round) {
        Stopwatch watch;
        // The text's length is the same each round, so the last round's value stands for all of
        // them.
        length = clips.copyText(tables).size();
        rounds.emplace_back().add(watch);
    }
    // Sorted by processor time, the middle of 5 rounds is index 2; the wall time printed is that
    // same round's, not a median of its own.
    std::sort(rounds.begin(), rounds.end(), [](const Figure& a, const Figure& b) { return a.cpu < b.cpu; });
    const Figure median = rounds[rounds.size() / 2];
    std::printf("  %-16s %6.1f / %6.1f ms, %5.1f / %5.1f us per pick; %lld characters\n", label,
                median.wall / 1000.0, median.cpu / 1000.0, median.wall / Picks, median.cpu / Picks,
                static_cast<long long>(length));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A missing, zero or unreadable scale becomes 1.
    const int scale = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_lookup: no temporary folder\n");
        return 1;
    }
    const QString source = dir.filePath(QStringLiteral("declarations.txt"));
    const DeclarationGenerator::Summary file = DeclarationGenerator(scale).write(source);
    // The conversion writes its store at this path, and the later Connect calls open it.
    gMdbPath = dir.filePath(QStringLiteral("Vorquel.mdb"));
    ConversionRun run;
    QElapsedTimer conversion;
    conversion.start();
    run.run(source);
    // The connection the conversion left open is closed, so the timed opening below starts from a
    // closed store.
    gJet.Disconnect();
    std::printf("Store from a generated file at scale %d: %lld lines, %lld bytes, converted in %.0f ms\n",
                scale, static_cast<long long>(file.lines), static_cast<long long>(file.bytes),
                static_cast<double>(conversion.nsecsElapsed()) / 1e6);
    // The four record counts are printed in index order 0 to 3 under the names Api, Const, Type
    // and TypeItem.
    std::printf("  Api %lld, Const %lld, Type %lld, TypeItem %lld records; %lld lines skipped\n",
                static_cast<long long>(run.recordCounts[0]), static_cast<long long>(run.recordCounts[1]),
                static_cast<long long>(run.recordCounts[2]), static_cast<long long>(run.recordCounts[3]),
                static_cast<long long>(run.skippedCount));

    const Lookup::TableNameList tables = Lookup::standardTableNames();
    {
        // Opening and closing are timed together over 200 rounds and averaged.
        constexpr int Rounds = 200;
        Stopwatch watch;
        for (int i = 0; i < Rounds; ++i) {
            gJet.Connect();
            gJet.Disconnect();
        }
        std::printf("\nOpening and closing the store: %.0f / %.0f us (wall clock / processor time)\n",
                    watch.wall() / Rounds, watch.cpu() / Rounds);
    }
    benchListing(tables);

    // Picks by chance, the same every run.
    std::mt19937 random(20261213);
    // Draws a number below the combined id count of the given categories, then steps through them
    // subtracting each count until it falls inside one; for counts 50 and 30, a draw of 65 skips
    // the first 50 and becomes id 16 of the second category, since ids start at 1.
    auto picksOf = [&](std::vector<int> categories) {
        std::int64_t total = 0;
        for (int c : categories)
            total += run.IdCounters[static_cast<std::size_t>(c)];
        std::vector<std::int32_t> keys;
        for (int i = 0; i < Picks; ++i) {
            std::int64_t n = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(total));
            for (int c : categories) {
                const std::int32_t count = run.IdCounters[static_cast<std::size_t>(c)];
                if (n < count) {
                    keys.push_back(ClipKey::make(static_cast<std::int32_t>(n + 1), c).value());
                    break;
                }
                n -= count;
            }
        }
        return keys;
    };
    std::printf("\nCopy text of %d picks, median of %d rounds (wall clock / processor time; goal: under 100 "
                "ms):\n",
                Picks, CopyRounds);
    benchCopy(tables, "any declaration", picksOf({0, 1, 2}));
    benchCopy(tables, "functions only", picksOf({0}));
    benchCopy(tables, "constants only", picksOf({1}));
    benchCopy(tables, "types only", picksOf({2}));
    return 0;
}
