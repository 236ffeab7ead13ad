// Working out the value of every constant of a store, and answering value
// queries, on the shipped declaration file and on the shared one, each read
// in the all-forms reading. Beside it, how long reading the names index
// takes, the step the values are to join. Also says how many constants got
// a value and why the others did not. Prints figures; sets no limits.
//   bench_values [SHIPPED-FILE [SHARED-FILE [ROUNDS]]]
// With DUMP_VALUES set it also prints each constant with its values and
// what kept the others from one, for looking through by hand.
#include "convert/ConversionRun.h"
#include "lookup/ConstantValues.h"
#include "lookup/StoreNames.h"
#include "lookup/ValueQuery.h"
#include "platform/Application.h"
#include "store/ProgramStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double processMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall-clock time is what the user waits; processor time is kept beside it
// because this machine is shared and the wall clock also counts the others.
struct Times {
    std::vector<double> wall, cpu;
    template <typename F> void measure(F&& f) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = processMilliseconds();
        f();
        cpu.push_back(processMilliseconds() - cpu0);
        wall.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    QString shown() const {
        return QStringLiteral("%1 / %2 ms").arg(median(wall), 8, 'f', 1).arg(median(cpu), 8, 'f', 1);
    }
};

const char* const Queries[] = {"5", "&H80070005", "0x80004005", "-1", "&HFFFF&", "131097", "999999999"};

int benchStore(const QString& source, int rounds) {
    if (!QFileInfo::exists(source)) {
        std::printf("%s: no such file, left out\n", qPrintable(source));
        return 0;
    }
    QTemporaryDir dir;
    gMdbPath = dir.filePath(QStringLiteral("Vorquel.mdb"));
    {
        ConversionRun run;
        run.run(source, ConversionRun::Reading::AllForms);
        gJet.Disconnect();
        if (!run.Converted) {
            std::fprintf(stderr, "bench_values: %s was not converted\n", qPrintable(source));
            return 1;
        }
    }
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    Times namesIndex, reading, evaluating, loading;
    std::vector<ConstantValues::Valued> constants;
    for (int r = 0; r < rounds; ++r) {
        namesIndex.measure([&] { StoreNames::load(tables); });
        Database& db = gJet.Connect();
        std::vector<std::int32_t> ids;
        std::vector<Declaration> declarations;
        reading.measure([&] { declarations = ConstantValues::readDeclarations(db, tables, ids); });
        evaluating.measure([&] { ConstantValues::evaluate(declarations); });
        loading.measure([&] { constants = ConstantValues::load(db, tables); });
        gJet.Disconnect();
    }
    std::size_t valued = 0, several = 0, partly = 0;
    std::map<ConstantValues::Problem, std::size_t> reasons;
    for (const ConstantValues::Valued& c : constants) {
        if (!c.outcome.values.empty())
            ++valued;
        if (c.outcome.values.size() > 1)
            ++several;
        if (!c.outcome.values.empty() && c.outcome.problem != ConstantValues::Problem::None)
            ++partly;
        if (c.outcome.values.empty())
            ++reasons[c.outcome.problem];
    }
    std::printf("%s, all-forms reading, %d rounds (medians, wall clock / processor time)\n",
                qPrintable(QFileInfo(source).fileName()), rounds);
    std::printf("  names index read (today's step)     %s\n", qPrintable(namesIndex.shown()));
    std::printf("  constants' texts read               %s\n", qPrintable(reading.shown()));
    std::printf("  values worked out                   %s (goal: at most 100 ms)\n",
                qPrintable(evaluating.shown()));
    std::printf("  both, as load does them             %s\n", qPrintable(loading.shown()));
    std::printf(
        "  %zu constants: %zu with a value (%.1f%%), %zu without; %zu with several values, %zu with a "
        "branch of none\n",
        constants.size(), valued, constants.empty() ? 0.0 : 100.0 * valued / constants.size(),
        constants.size() - valued, several, partly);
    for (const auto& [problem, count] : reasons)
        std::printf("    %6zu  %s\n", count, ConstantValues::problemText(problem));
    for (const char* q : Queries) {
        const std::optional<ValueQuery::Number> number = ValueQuery::read(QString::fromLatin1(q));
        Times times;
        std::size_t found = 0;
        for (int r = 0; r < std::max(rounds, 21); ++r)
            times.measure([&] { found = ValueQuery::find(constants, *number).size(); });
        std::printf("  value query %-12s %5zu found  %8.3f / %8.3f ms\n", q, found, median(times.wall),
                    median(times.cpu));
    }
    if (qEnvironmentVariableIsSet("DUMP_VALUES"))
        for (const ConstantValues::Valued& c : constants) {
            QStringList v;
            for (const ConstantValue& x : c.outcome.values)
                v << x.decimal();
            std::printf("DUMP\t%s\t%s\t%s\n", qPrintable(c.name), qPrintable(v.join(QLatin1Char('|'))),
                        ConstantValues::problemText(c.outcome.problem));
        }
    for (const ConstantValues::Valued& c : constants)
        if (c.name == QLatin1String("KEY_READ") && !c.outcome.values.empty())
            std::printf("  KEY_READ = %s = %s\n", qPrintable(c.outcome.values.front().decimal()),
                        qPrintable(c.outcome.values.front().hex().value_or(QString())));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Application::setTitle(QStringLiteral("Vorquel"));
    const QStringList args = app.arguments();
    const QString shipped = args.size() > 1 ? args[1] : QStringLiteral(VORQUEL_SHIPPED_FILE);
    const QString shared = args.size() > 2 ? args[2] : QStringLiteral(VORQUEL_SHARED_FILE);
    const int rounds = args.size() > 3 ? std::max(1, args[3].toInt()) : 7;
    return benchStore(shipped, rounds) | benchStore(shared, rounds);
}
