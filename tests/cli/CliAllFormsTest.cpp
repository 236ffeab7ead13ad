// The all-forms reading, end to end as the user runs it: each small fixture
// converted with --all-forms, the store compared row by row with the dump
// kept beside it, and the copy text of the names that matter read back with
// "show --crlf", exactly as the clipboard gets it.
#include "store/ProgramStore.h"
#include "support/StoreDump.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString Fixtures = QStringLiteral(VORQUEL_TEST_DATA "/forms");
const QString Expected = QStringLiteral(VORQUEL_TEST_DATA "/all-forms");

struct Result {
    int exitCode;
    QString out;
    QString err;
};

Result cli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VORQUEL_BIN_DIR "/vorquel-cli"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString keepActual(const QString& name, const QString& text) {
    QDir().mkpath(QStringLiteral("all-forms-actual"));
    const QString path = QDir().absoluteFilePath(QStringLiteral("all-forms-actual/") + name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
    return path;
}

struct CopyCase {
    const char* fixture;
    const char* name;
    const char* category; // functions, constants or types
    const char* text;     // what show --crlf prints
};

std::ostream& operator<<(std::ostream& os, const CopyCase& c) {
    return os << c.fixture << ": " << c.name;
}

// The copy text is what the user pastes; each grouped case must compile on
// 32-bit and 64-bit hosts alike.
const CopyCase CopyCases[] = {
    {"scopes", "PubType", "types", "Public Type PubType\r\n\ta As Long\r\nEnd Type\r\n"},
    {"scopes", "PRIV_C", "constants", "Private Const PRIV_C = 2\r\n"},
    {"global_const", "GLOBAL_TWO", "constants", "Global  Const GLOBAL_TWO& = &H2\r\n"},
    {"case", "lowerType", "types", "type lowerType\r\n\tx as long\r\nEnd Type\r\n"},
    {"case", "WordsType", "types", "Type WordsType\r\n\tz As Long\r\n\tEnd Typeface\r\nEnd Type\r\n"},
    {"ptrsafe", "GetActiveWindow", "functions",
     "Public Declare PtrSafe Function GetActiveWindow Lib \"user32\" () As LongPtr\r\n"},
    {"odd_names", "SetFunction", "functions", "Declare Sub SetFunction Lib \"k\" (ByVal n As Long)\r\n"},
    {"odd_names", "Bar", "functions", "Declare Function Bar(ByVal x As Long) As Long\r\n"},
    {"odd_names", "Z", "constants", "Public Const Z= 1\r\n"},
    {"odd_names", "X", "constants", "Const X& = 5\r\n"},
    {"apostrophes", "SAID", "constants", "Public Const SAID = \"she said \"\"don't\"\" twice\"\r\n"},
    {"apostrophes", "QUOTE", "constants", "Const QUOTE = \"it's\"\r\n"},
    {"two_branch", "GetWindowLongPtr", "functions",
     "#If Win64 Then\r\n"
     "Declare PtrSafe Function GetWindowLongPtr Lib \"user32\" Alias \"GetWindowLongPtrA\" (ByVal hWnd As "
     "LongPtr, ByVal nIndex As Long) As LongPtr\r\n"
     "#Else\r\n"
     "Declare Function GetWindowLongPtr Lib \"user32\" Alias \"GetWindowLongA\" (ByVal hWnd As Long, ByVal "
     "nIndex As Long) As Long\r\n"
     "#End If\r\n"},
    {"two_branch", "GetDesktopWindow", "functions",
     "Declare PtrSafe Function GetDesktopWindow Lib \"user32\" () As LongPtr\r\n"},
    {"one_branch", "OnlyWide", "functions",
     "#If Win64 Then\r\nDeclare PtrSafe Function OnlyWide Lib \"k\" () As LongPtr\r\n#End If\r\n"},
    {"one_branch", "ONLY_64", "constants", "#If Win64 Then\r\nPublic Const ONLY_64 = 8\r\n#End If\r\n"},
    {"one_branch", "OnlyNarrow", "functions",
     "#If Win64 Then\r\n#Else\r\nDeclare Function OnlyNarrow Lib \"k\" () As Long\r\n#End If\r\n"},
    {"elseif", "Only32", "functions",
     "#If Win64 Then\r\n#ElseIf Win32 Then\r\nDeclare Function Only32 Lib \"k\" () As Long\r\n#End If\r\n"},
    {"elseif", "PTR_SIZE", "constants",
     "#If Win64 Then\r\nPublic Const PTR_SIZE = 8\r\n#ElseIf Win32 Then\r\nPublic Const PTR_SIZE = 4\r\n"
     "#Else\r\nPublic Const PTR_SIZE = 2\r\n#End If\r\n"},
    {"type_two_branches", "MSG_INFO", "types",
     "#If Win64 Then\r\nType MSG_INFO\r\n\thwnd As LongPtr\r\n\tmessage As Long\r\nEnd Type\r\n"
     "#Else\r\nType MSG_INFO\r\n\thwnd As Long\r\n\tmessage As Long\r\nEnd Type\r\n#End If\r\n"},
    {"type_two_branches", "AFTER_GROUP", "types", "Type AFTER_GROUP\r\n\tn As Long\r\nEnd Type\r\n"},
    {"type_if_members", "HANDLES", "types",
     "Type HANDLES\r\n\t#If Win64 Then\r\n\th As LongPtr\r\n\t#Else\r\n\th As Long\r\n\t#End If\r\n"
     "\tcount As Long\r\nEnd Type\r\n"},
    {"procedure_body", "Real", "functions",
     "#If Win64 Then\r\nDeclare PtrSafe Function Real Lib \"k\" () As LongPtr\r\n#Else\r\n"
     "Declare Function Real Lib \"k\" () As Long\r\n#End If\r\n"},
    {"nested", "Nested", "functions",
     "#If VBA7 Then\r\n#If Win64 Then\r\nDeclare PtrSafe Function Nested Lib \"k\" () As LongPtr\r\n#Else\r\n"
     "Declare PtrSafe Function Nested Lib \"k\" () As Long\r\n#End If\r\n#Else\r\n"
     "Declare Function Nested Lib \"k\" () As Long\r\n#End If\r\n"},
    {"nested", "OuterOnly", "functions",
     "#If VBA7 Then\r\nDeclare PtrSafe Function OuterOnly Lib \"k\" () As Long\r\n#End If\r\n"},
};

class AllFormsStore : public TestSupport::ProgramFixture {
protected:
    // Converts a fixture into a store of the temporary folder, by the program.
    QString convert(const QString& fixture, const QStringList& extra = {QStringLiteral("--all-forms")}) {
        const QString store = folder() + QLatin1Char('/') + fixture + QStringLiteral(".mdb");
        const Result r = cli(QStringList{QStringLiteral("convert"),
                                         Fixtures + QLatin1Char('/') + fixture + QStringLiteral(".txt"),
                                         QStringLiteral("--store"), store} +
                             extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        m_lastErr = r.err;
        return store;
    }
    QString m_lastErr;
};

} // namespace

TEST_F(AllFormsStore, EveryFixtureStoresTheRowsKeptForIt) {
    const QStringList names = QDir(Fixtures).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QString base = QFileInfo(name).completeBaseName();
        gMdbPath = convert(base);
        const QString actual = StoreDump::take().text;
        const QString expectedPath = Expected + QLatin1Char('/') + base + QStringLiteral(".dump");
        if (!QFileInfo::exists(expectedPath))
            ADD_FAILURE() << "no dump kept for " << name.toStdString() << "; this run's is in "
                          << keepActual(base + QStringLiteral(".dump"), actual).toStdString();
        else if (actual != readText(expectedPath))
            ADD_FAILURE() << name.toStdString() << ": other rows than kept; see "
                          << keepActual(base + QStringLiteral(".dump"), actual).toStdString();
    }
}

class AllFormsCopy : public AllFormsStore, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(AllFormsCopy, ShowGivesTheTextThatCompiles) {
    const CopyCase& c = GetParam();
    const QString store = convert(QString::fromLatin1(c.fixture));
    const Result r =
        cli({QStringLiteral("show"), QString::fromUtf8(c.name), QStringLiteral("--category"),
             QString::fromLatin1(c.category), QStringLiteral("--store"), store, QStringLiteral("--crlf")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), std::string(c.text));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AllFormsCopy, ::testing::ValuesIn(CopyCases));

TEST_F(AllFormsStore, TheDefaultReadingSaysHowManyLinesOnlyAllFormsReads) {
    // scopes: two Private/Public declarations, two constants, two types and
    // nothing of the Friend and Global lines.
    convert(QStringLiteral("scopes"), {});
    EXPECT_TRUE(m_lastErr.contains(QStringLiteral("not read: 5,"))) << m_lastErr.toStdString();
    EXPECT_TRUE(m_lastErr.contains(QStringLiteral("--all-forms"))) << m_lastErr.toStdString();
    // Inside procedure bodies nothing counts; the one constant after them does.
    convert(QStringLiteral("procedure_body"), {});
    EXPECT_TRUE(m_lastErr.contains(QStringLiteral("not read: 1,"))) << m_lastErr.toStdString();
    // A file with #If groups: the default reading takes them apart.
    convert(QStringLiteral("type_if_members"), {});
    EXPECT_TRUE(m_lastErr.contains(QStringLiteral("taken apart: 1 "))) << m_lastErr.toStdString();
    EXPECT_TRUE(m_lastErr.contains(QStringLiteral("--all-forms"))) << m_lastErr.toStdString();
    // A file of which the default reading stores nothing: the store is kept,
    // and the message says what --all-forms would find.
    const QString onlyConst = writeFile(QStringLiteral("only.txt"), "Const A = 1\r\nConst B = 2\r\n");
    const Result r = cli({QStringLiteral("convert"), onlyConst, QStringLiteral("--store"),
                          folder() + QStringLiteral("/only.mdb")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral(" 2 行")) && r.err.contains(QStringLiteral("--all-forms")))
        << r.err.toStdString();
    // With --all-forms there is nothing to point at either.
    convert(QStringLiteral("scopes"));
    EXPECT_TRUE(m_lastErr.isEmpty()) << m_lastErr.toStdString();
}

// The real declaration file read with all forms: a copy with what it uses
// compiles on its own, the constants of values and array bounds included.
TEST_F(AllFormsStore, WithTypesBringsTheConstantsUsedFromTheRealFile) {
    const QString source = TestSupport::sharedDeclarationFile();
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no shared declaration file at " << source.toStdString();
    const QString store = folder() + QStringLiteral("/real.mdb");
    Result r = cli(
        {QStringLiteral("convert"), source, QStringLiteral("--store"), store, QStringLiteral("--all-forms")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto show = [&](const QString& name, const QString& category) {
        return cli({QStringLiteral("show"), name, QStringLiteral("--category"), category,
                    QStringLiteral("--store"), store, QStringLiteral("--with-types")});
    };
    r = show(QStringLiteral("MCI_MODE_STOP"), QStringLiteral("constants"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              "Const MCI_STRING_OFFSET = 512\nConst MCI_MODE_STOP = (MCI_STRING_OFFSET + 13)\n");
    r = show(QStringLiteral("LOGFONT"), QStringLiteral("types"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Const LF_FACESIZE = 32\nType LOGFONT\n")))
        << r.out.toStdString();
    EXPECT_EQ(r.out.count(QStringLiteral("LF_FACESIZE = ")), 1);
}
