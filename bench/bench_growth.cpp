// Files made to make the store or a copy grow faster than their input: how
// long the all-forms reading takes on them and how large a store it writes,
// and how long a copy with the types and constants it uses takes on a chain
// of declarations each using the one before it. Prints figures; sets no
// limits (the goals: a store at most 3 times its file, a 17.8 MB line of
// constants within 10 s, 100,000 links of a chain within a second).
//   bench_growth [SCALE] [reading|chains]   SCALE < 1 for a quick look; one
//   part alone when named
#include "convert/ConversionRun.h"
#include "lookup/ClipKey.h"
#include "lookup/CopyOptions.h"
#include "lookup/ShapedCopy.h"
#include "lookup/Lookup.h"
#include "lookup/TypeDependencies.h"
#include "platform/Application.h"
#include "platform/MessagePresenter.h"
#include "store/ProgramStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The boxes about skipped lines would only interrupt the figures.
class Silent : public MessagePresenter {
public:
    int show(const MessageBoxRequest&) override { return 1; }
};

// Wall-clock time is what the user waits; the process's processor time is
// shown beside it because this machine is shared.
struct Stopwatch {
    Stopwatch() {
        m_wall.start();
        m_cpu = std::clock();
    }
    double wall() const { return static_cast<double>(m_wall.nsecsElapsed()) / 1e9; }
    double cpu() const { return static_cast<double>(std::clock() - m_cpu) / CLOCKS_PER_SEC; }

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu;
};

QByteArray constantsLine(int names) {
    QByteArray line = "Const ";
    for (int i = 0; i < names; ++i) {
        if (i > 0)
            line += ", ";
        line += "K" + QByteArray::number(i) + " = " + QByteArray::number(i);
    }
    return line + "\r\n";
}

QByteArray ladder(int branches) {
    QByteArray text;
    for (int i = 0; i < branches; ++i) {
        text += (i == 0 ? QByteArray("#If A0 Then\r\n") : "#ElseIf A" + QByteArray::number(i) + " Then\r\n");
        text += "Const X" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\r\n";
    }
    return text + "#End If\r\n";
}

// Each constant and each type uses the one before it.
QByteArray chains(int links) {
    QByteArray text = "Public Const C0 = 1\r\nType T0\r\n\tx As Long\r\nEnd Type\r\n";
    for (int i = 1; i < links; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray before = QByteArray::number(i - 1);
        text += "Public Const C" + n + " = C" + before + " + 1\r\nType T" + n + "\r\n\tx As T" + before +
                "\r\nEnd Type\r\n";
    }
    return text;
}

void convert(const QString& what, const QByteArray& source, const QTemporaryDir& dir) {
    const QString sourcePath = dir.filePath(QStringLiteral("source.txt"));
    {
        QFile f(sourcePath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(source) != source.size()) {
            std::fprintf(stderr, "bench_growth: cannot write %s\n", qPrintable(sourcePath));
            std::exit(1);
        }
    }
    gMdbPath = dir.filePath(QStringLiteral("growth.mdb"));
    QFile::remove(gMdbPath);
    const Stopwatch watch;
    ConversionRun run;
    run.run(sourcePath, ConversionRun::Reading::AllForms);
    gJet.Disconnect();
    const double wall = watch.wall();
    const double cpu = watch.cpu();
    const double fileMb = static_cast<double>(source.size()) / 1e6;
    const double storeMb = static_cast<double>(QFileInfo(gMdbPath).size()) / 1e6;
    std::printf("%-42s %8.2f MB file  %8.3f s (cpu %7.3f s)  store %8.2f MB = %5.2f x  %lld constants, %lld "
                "lines skipped\n",
                qPrintable(what), fileMb, wall, cpu, storeMb, storeMb / fileMb,
                static_cast<long long>(run.IdCounters[Category::Constants]),
                static_cast<long long>(run.skippedCount));
}

// The copy of the chain's last link, from texts held in memory: the walk
// alone.
void walkInMemory(int links) {
    QHash<QString, QString> constants;
    QHash<QString, QString> types;
    for (int i = 0; i < links; ++i) {
        constants.insert(QStringLiteral("C%1").arg(i).toCaseFolded(),
                         i == 0 ? QStringLiteral("Const C0 = 1\r\n")
                                : QStringLiteral("Const C%1 = C%2 + 1\r\n").arg(i).arg(i - 1));
        types.insert(QStringLiteral("T%1").arg(i).toCaseFolded(),
                     QStringLiteral("Type T%1\r\n\tx As %2\r\nEnd Type\r\n")
                         .arg(i)
                         .arg(i == 0 ? QStringLiteral("Long") : QStringLiteral("T%1").arg(i - 1)));
    }
    const auto from = [](const QHash<QString, QString>& texts) {
        return [&texts](const QString& name) -> std::optional<QString> {
            const auto it = texts.constFind(name.toCaseFolded());
            return it == texts.cend() ? std::nullopt : std::optional<QString>(*it);
        };
    };
    const QString last = QString::number(links - 1);
    std::vector<Declaration> picks(2);
    picks[0].category = Category::Constants;
    picks[0].name = QStringLiteral("C") + last;
    picks[0].text = constants.value(QStringLiteral("c") + last);
    picks[1].category = Category::Types;
    picks[1].name = QStringLiteral("T") + last;
    picks[1].text = types.value(QStringLiteral("t") + last);
    for (const Declaration& pick : picks) {
        const Stopwatch watch;
        const QString text = TypeDependencies::compose({pick}, from(types), from(constants));
        std::printf("%-42s %8d links  %8.3f s (cpu %7.3f s)  %lld characters\n",
                    qPrintable(QStringLiteral("copy of %1 with what it uses, in memory").arg(pick.name)),
                    links, watch.wall(), watch.cpu(), static_cast<long long>(text.size()));
    }
}

// The same through the store, as Copy, the preview and show --with-types
// read it.
void walkInStore(int links, const QTemporaryDir& dir) {
    const QString sourcePath = dir.filePath(QStringLiteral("chains.txt"));
    {
        QFile f(sourcePath);
        const QByteArray source = chains(links);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(source) != source.size())
            std::exit(1);
    }
    gMdbPath = dir.filePath(QStringLiteral("chains.mdb"));
    QFile::remove(gMdbPath);
    ConversionRun run;
    run.run(sourcePath, ConversionRun::Reading::Default);
    gJet.Disconnect();
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    const QString last = QString::number(links - 1);
    for (const auto& [name, category] : {std::pair{QStringLiteral("C") + last, Category::Constants},
                                         std::pair{QStringLiteral("T") + last, Category::Types}}) {
        const std::vector<Declaration> found = Lookup::findDeclarations(tables, category, name);
        const Stopwatch watch;
        const QString text = ShapedCopy::compose(tables, found, CopyOptions{Scope::Stored, true});
        std::printf("%-42s %8d links  %8.3f s (cpu %7.3f s)  %lld characters\n",
                    qPrintable(QStringLiteral("copy of %1 with what it uses, store").arg(name)), links,
                    watch.wall(), watch.cpu(), static_cast<long long>(text.size()));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Application::setTitle(QStringLiteral("Vorquel"));
    Messages::setPresenter(std::make_unique<Silent>());
    const double scale = argc > 1 ? std::max(0.001, QString::fromLocal8Bit(argv[1]).toDouble()) : 1.0;
    const auto scaled = [scale](int n) {
        return std::max(2, static_cast<int>(n * scale));
    };
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    if (only.isEmpty() || only == QLatin1String("reading")) {
        std::printf("All-forms reading (the store's size is the file's on disk after the run):\n");
        convert(QStringLiteral("one line of %1 constants").arg(scaled(10000)), constantsLine(scaled(10000)),
                dir);
        convert(QStringLiteral("one line of %1 constants").arg(scaled(1000000)),
                constantsLine(scaled(1000000)), dir);
        convert(QStringLiteral("a ladder of %1 #ElseIf branches").arg(scaled(3000)), ladder(scaled(3000)),
                dir);
        convert(QStringLiteral("a ladder of %1 #ElseIf branches").arg(scaled(450000)), ladder(scaled(450000)),
                dir);
    }
    if (only.isEmpty() || only == QLatin1String("chains")) {
        std::printf("\nA chain of constants and one of types, each link using the one before it:\n");
        walkInMemory(scaled(100000));
        walkInStore(scaled(100000), dir);
    }
    return 0;
}
