// The declaration file that the build generates and the program ships: the
// command-line tool converts it whole, every declaration under the name its
// line declares, and list and show use the store like any other.
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"), args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The names the file's lines declare, each once in the order of its first
// line, by table. The file holds #If Win64 groups, which the converter reads
// with all forms: each name of a group is one entry, and the members of a
// Type inside a group are its text, not member records.
struct Declared {
    QStringList functions, constants, types;
    int members = 0;
};

void addOnce(QStringList& names, const QString& name) {
    if (!names.contains(name))
        names << name;
}

Declared readDeclared(const QString& path) {
    Declared d;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    const QRegularExpression function(QStringLiteral("^Declare PtrSafe (?:Function|Sub) (\\S+) Lib "));
    const QRegularExpression constant(QStringLiteral("^Public Const (\\S+) As "));
    bool inType = false, inGroup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).chopped(2);
        if (line.startsWith(QLatin1String("#If ")))
            inGroup = true;
        else if (line == QLatin1String("#End If"))
            inGroup = false;
        if (inType) {
            if (line == QLatin1String("End Type"))
                inType = false;
            else if (!inGroup)
                ++d.members;
        } else if (const auto m = function.match(line); m.hasMatch()) {
            addOnce(d.functions, m.captured(1));
        } else if (const auto c = constant.match(line); c.hasMatch()) {
            addOnce(d.constants, c.captured(1));
        } else if (line.startsWith(QLatin1String("Type "))) {
            addOnce(d.types, line.mid(5));
            inType = true;
        }
    }
    return d;
}

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

QStringList storedNames(sqlite3* db, const char* table) {
    QStringList names;
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = QByteArray("SELECT Name FROM ") + table + " WHERE IDKid = 1 ORDER BY ID";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr) != SQLITE_OK)
        return names;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    while (sqlite3_step(raw) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    return names;
}

TEST(ShippedFile, ConvertsWholeUnderTheDeclaredNames) {
    const QString source = QStringLiteral(VORQUEL_SHIPPED_FILE);
    ASSERT_TRUE(QFile::exists(source)) << "the build did not generate " << VORQUEL_SHIPPED_FILE;
    const Declared declared = readDeclared(source);
    EXPECT_GE(declared.functions.size(), 5000);
    EXPECT_GE(declared.constants.size(), 15000);
    EXPECT_GE(declared.types.size(), 2500);

    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("shipped.mdb"));
    Result r = cli({QStringLiteral("convert"), source, QStringLiteral("--store"), store});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(", 0 skipped;"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("TypeItem %1 records").arg(declared.members)))
        << r.out.toStdString();

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, CloseDb> db(raw);
    EXPECT_EQ(storedNames(raw, "Api"), declared.functions);
    EXPECT_EQ(storedNames(raw, "Const"), declared.constants);
    EXPECT_EQ(storedNames(raw, "Type"), declared.types);

    r = cli({QStringLiteral("show"), QStringLiteral("SendMessage"), QStringLiteral("--store"), store});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Declare PtrSafe Function SendMessage Lib \"user32\" Alias "
                                                "\"SendMessageA\" (")))
        << r.out.toStdString();
    // Each build's declaration, as the file's group gives it.
    r = cli({QStringLiteral("show"), QStringLiteral("GetTickCount64"), QStringLiteral("--store"), store});
    EXPECT_EQ(r.out,
              QStringLiteral("#If Win64 Then\nDeclare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As "
                             "LongLong\n#Else\nDeclare PtrSafe Function GetTickCount64 Lib \"kernel32\" () "
                             "As Currency\n#End If\n"))
        << r.out.toStdString();
    r = cli({QStringLiteral("list"), QStringLiteral("types"), QStringLiteral("R"), QStringLiteral("--store"),
             store});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.split(QLatin1Char('\n')).contains(QStringLiteral("RECT")))
        << r.out.left(200).toStdString();
}

} // namespace
