// Converts a generated declaration file of realistic size and one a hundred
// times larger, and compares each with a baseline measured in the same run:
// the very rows the conversion stored, inserted into the same schema through
// one prepared statement in one transaction, with nothing else.
//
// Each measurement runs in a child process of its own, so that the peak
// memory printed is that of the measured work alone.
#include "DeclarationGenerator.h"

#include "convert/ConversionRun.h"
#include "platform/Application.h"
#include "store/Database.h"
#include "store/ProgramStore.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Child: convert SOURCE into STORE; prints "seconds peakKiB lines".
int childConvert(const QString& source, const QString& store) {
    Application::setTitle(QStringLiteral("Vorquel"));
    gMdbPath = store;
    QElapsedTimer timer;
    timer.start();
    ConversionRun run;
    run.run(source);
    gJet.Disconnect();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (!run.Converted)
        return 1;
    std::printf("%.6f %ld %lld\n", seconds, peakKiB(), static_cast<long long>(run.linesRead));
    return 0;
}

struct Row {
    qint64 id, idKidOrParent, prefix;
    QString name, define;
};

// Child: reads every row of STORE, then times inserting them into a fresh
// copy of the schema at TARGET; prints "seconds peakKiB rows".
int childBaseline(const QString& store, const QString& target) {
    std::vector<std::vector<Row>> tables(4);
    const QStringList names = Schema::tableNames();
    {
        Database db(store, Database::Mode::OpenExisting);
        for (int t = 0; t < 4; ++t) {
            const QString sql =
                t == 3 ? QStringLiteral("SELECT ID, IDParent, 0, '', Define FROM TypeItem")
                       : QStringLiteral("SELECT ID, IDKid, Prefix, Name, Define FROM %1").arg(names[t]);
            Database::Statement st = db.prepare(sql);
            while (sqlite3_step(st.get()) == SQLITE_ROW) {
                auto text = [&](int i) {
                    return QString(static_cast<const QChar*>(sqlite3_column_text16(st.get(), i)),
                                   sqlite3_column_bytes16(st.get(), i) / 2);
                };
                tables[t].push_back({sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1),
                                     sqlite3_column_int64(st.get(), 2), text(3), text(4)});
            }
        }
    }
    QFile::remove(target);
    Database db(target, Database::Mode::CreateNew);
    for (const QString& statement : Schema::createStatements())
        db.execute(statement);

    QElapsedTimer timer;
    timer.start();
    qint64 rows = 0;
    db.execute(QStringLiteral("BEGIN"));
    for (int t = 0; t < 4; ++t) {
        Database::Statement insert = db.prepare(
            t == 3 ? QStringLiteral("INSERT INTO TypeItem(ID, IDParent, Define) VALUES (?, ?, ?)")
                   : QStringLiteral("INSERT INTO %1(ID, IDKid, Prefix, Name, Define) VALUES (?, ?, ?, ?, ?)")
                         .arg(names[t]));
        for (const Row& r : tables[t]) {
            sqlite3_bind_int64(insert.get(), 1, r.id);
            sqlite3_bind_int64(insert.get(), 2, r.idKidOrParent);
            if (t == 3) {
                sqlite3_bind_text16(insert.get(), 3, r.define.utf16(), static_cast<int>(r.define.size() * 2),
                                    SQLITE_STATIC);
            } else {
                sqlite3_bind_int64(insert.get(), 3, r.prefix);
                sqlite3_bind_text16(insert.get(), 4, r.name.utf16(), static_cast<int>(r.name.size() * 2),
                                    SQLITE_STATIC);
                sqlite3_bind_text16(insert.get(), 5, r.define.utf16(), static_cast<int>(r.define.size() * 2),
                                    SQLITE_STATIC);
            }
            db.check(sqlite3_step(insert.get()));
            sqlite3_reset(insert.get());
            ++rows;
        }
    }
    db.execute(QStringLiteral("COMMIT"));
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%.6f %ld %lld\n", seconds, peakKiB(), static_cast<long long>(rows));
    return 0;
}

struct Figures {
    double seconds = 0;
    long peak = 0;
    long long count = 0;
};

Figures child(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    Figures f;
    const QList<QByteArray> words = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || words.size() != 3) {
        std::fprintf(stderr, "child %s failed\n", args.join(QLatin1Char(' ')).toUtf8().constData());
        std::exit(1);
    }
    f.seconds = words[0].toDouble();
    f.peak = words[1].toLong();
    f.count = words[2].toLongLong();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--child-convert"))
        return childConvert(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("--child-baseline"))
        return childBaseline(args[2], args[3]);

    // Repeats per size: the best of them is printed, which is the least
    // disturbed by whatever else the machine does.
    const int repeats = args.size() > 1 ? args[1].toInt() : 3;
    QTemporaryDir dir;
    std::printf("%-8s %10s %10s %12s %12s %10s %12s %12s %8s\n", "file", "lines", "MB", "convert s",
                "lines/s", "peak MiB", "baseline s", "base MiB", "ratio");
    for (int scale : {1, 100}) {
        const QString source = dir.filePath(QStringLiteral("decl-%1.txt").arg(scale));
        const DeclarationGenerator::Summary summary = DeclarationGenerator(scale).write(source);
        const QString store = dir.filePath(QStringLiteral("Vorquel-%1.mdb").arg(scale));
        Figures best, base;
        for (int i = 0; i < repeats; ++i) {
            const Figures c = child({QStringLiteral("--child-convert"), source, store});
            if (i == 0 || c.seconds < best.seconds)
                best = c;
            const Figures b =
                child({QStringLiteral("--child-baseline"), store, store + QStringLiteral(".base")});
            if (i == 0 || b.seconds < base.seconds)
                base = b;
        }
        std::printf("%-8s %10lld %10.1f %12.3f %12.0f %10.1f %12.3f %12.1f %8.2f\n",
                    scale == 1 ? "1x" : "100x", static_cast<long long>(summary.lines),
                    static_cast<double>(summary.bytes) / 1e6, best.seconds,
                    static_cast<double>(best.count) / best.seconds, best.peak / 1024.0, base.seconds,
                    base.peak / 1024.0, best.seconds / base.seconds);
        QFile::remove(source);
    }
    std::printf(
        "goal: conversion within 1.5x the baseline; peak memory of the conversion the same for both sizes\n");
    return 0;
}
