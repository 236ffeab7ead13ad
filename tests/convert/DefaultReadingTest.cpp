// The default reading must store exactly what it stored before the second
// reading existed: stores built with it are in use, and a user who does not
// turn the new reading on must get the same store from the same file. The
// expected dumps were taken with the program as it was before that change.
#include "convert/ConversionRun.h"
#include "support/StoreDump.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using TestSupport::ProgramFixture;

namespace {

const QString Fixtures = QStringLiteral(VORQUEL_TEST_DATA "/forms");
const QString Expected = QStringLiteral(VORQUEL_TEST_DATA "/default-reading");

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Leaves what the run gave beside the test, for a diff when they differ.
QString keepActual(const QString& name, const QString& text) {
    QDir().mkpath(QStringLiteral("default-reading-actual"));
    const QString path = QDir().absoluteFilePath(QStringLiteral("default-reading-actual/") + name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
    return path;
}

} // namespace

class DefaultReading : public ProgramFixture {
protected:
    StoreDump::Dump convert(const QString& source) {
        ConversionRun run;
        run.run(source);
        // A file that gives no record keeps the store it found; its rows are
        // none, as the four empty tables it used to leave.
        if (run.nothingFound)
            return {};
        EXPECT_TRUE(run.Converted) << source.toStdString();
        return StoreDump::take();
    }
};

TEST_F(DefaultReading, StoresTheSameRowsForEveryFixture) {
    const QStringList names = QDir(Fixtures).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QString dumpName = QFileInfo(name).completeBaseName() + QStringLiteral(".dump");
        const QString expectedPath = Expected + QLatin1Char('/') + dumpName;
        const QString actual = convert(Fixtures + QLatin1Char('/') + name).text;
        if (!QFileInfo::exists(expectedPath))
            ADD_FAILURE() << "no dump kept for " << name.toStdString() << "; what this run stored is in "
                          << keepActual(dumpName, actual).toStdString();
        else if (actual != readText(expectedPath))
            ADD_FAILURE() << name.toStdString() << ": the default reading stored other rows; see "
                          << keepActual(dumpName, actual).toStdString();
    }
}

TEST_F(DefaultReading, StoresTheSameRowsForTheRealDeclarationFile) {
    const QString source = TestSupport::sharedDeclarationFile();
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no shared declaration file at " << source.toStdString();
    const StoreDump::Dump dump = convert(source);
    const QString actual = QStringLiteral("sha256 %1\nApi %2\nConst %3\nType %4\nTypeItem %5\n")
                               .arg(StoreDump::sha256(dump.text))
                               .arg(dump.rows[0])
                               .arg(dump.rows[1])
                               .arg(dump.rows[2])
                               .arg(dump.rows[3]);
    EXPECT_EQ(actual.toStdString(), readText(Expected + QStringLiteral("/win32api_vb6.sha256")).toStdString())
        << "full dump: " << keepActual(QStringLiteral("win32api_vb6.dump"), dump.text).toStdString();
}
