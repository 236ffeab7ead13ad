// The all-forms reading against the default reading on the same file, in the
// same run: the time each takes per record it stores. The all-forms reading
// stores many more records from a file whose constants are written "Const",
// so whole-run times do not compare; per stored record they should stay
// close (the goal: at most 1.3 times the default).
//
// Usage: bench_all_forms [SOURCE] [ROUNDS]; SOURCE defaults to the shared
// declaration file.
#include "convert/ConversionRun.h"
#include "platform/Application.h"
#include "store/ProgramStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

struct Round {
    double seconds;
    std::int64_t records;
};

Round convertOnce(const QString& source, const QString& store, ConversionRun::Reading reading) {
    gMdbPath = store;
    QElapsedTimer timer;
    timer.start();
    ConversionRun run;
    run.run(source, reading);
    gJet.Disconnect();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (!run.Converted)
        return {seconds, 0};
    return {seconds, std::accumulate(run.recordCounts.begin(), run.recordCounts.end(), std::int64_t{0})};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Application::setTitle(QStringLiteral("Vorquel"));
    const QStringList args = app.arguments();
    const QString source =
        args.size() > 1 ? args[1] : QStringLiteral(VORQUEL_SHARED_DATA "/win32api_vb6.txt");
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 7;
    if (!QFileInfo::exists(source)) {
        std::fprintf(stderr, "bench_all_forms: no file %s\n", qPrintable(source));
        return 1;
    }
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("bench.mdb"));

    // Alternating rounds, so that whatever else the machine does falls on
    // both readings alike; one unmeasured round each warms the caches.
    convertOnce(source, store, ConversionRun::Reading::Default);
    convertOnce(source, store, ConversionRun::Reading::AllForms);
    std::vector<double> perRecord[2];
    std::int64_t records[2] = {0, 0};
    double seconds[2][2] = {};
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const Round round = convertOnce(
                source, store, k == 0 ? ConversionRun::Reading::Default : ConversionRun::Reading::AllForms);
            if (round.records == 0) {
                std::fprintf(stderr, "bench_all_forms: nothing stored\n");
                return 1;
            }
            records[k] = round.records;
            perRecord[k].push_back(round.seconds / static_cast<double>(round.records));
            seconds[k][0] += round.seconds;
        }
    }
    std::printf("%s, %d rounds each (medians)\n", qPrintable(QFileInfo(source).fileName()), rounds);
    const char* names[2] = {"default reading", "all-forms reading"};
    double us[2];
    for (int k = 0; k < 2; ++k) {
        us[k] = median(perRecord[k]) * 1e6;
        std::printf("  %-18s %8lld records  %8.1f ms per run  %6.2f us per stored record\n", names[k],
                    static_cast<long long>(records[k]), seconds[k][0] / rounds * 1e3, us[k]);
    }
    std::printf("  ratio all-forms / default per stored record: %.2f (goal: at most 1.30)\n", us[1] / us[0]);
    return 0;
}
