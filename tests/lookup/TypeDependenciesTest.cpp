/*
 * Tests how copy texts are scanned for the type and constant names they use, and how
 * TypeDependencies::compose puts the found declarations in front of the picks. In-memory maps feed
 * compose through its TypeText and ConstantText callbacks, so each case states its whole store.
 * Later tests run ShapedCopy::compose against a store built by StoreFixture, where scope and
 * dependencies meet real tables. ClipLabels and ShapedCopy::firstLines get a test each.
 */
#include "support/StoreFixture.h"

#include "lookup/ClipKey.h"
#include "lookup/ClipLabels.h"
#include "lookup/CopyOptions.h"
#include "lookup/ShapedCopy.h"
#include "lookup/TypeDependencies.h"

#include <gtest/gtest.h>

#include <QHash>

#include <map>

namespace {

// A pick as the composition sees it: a category, a name and a copy text.
Declaration picked(int category, const QString& name, const QString& text) {
    Declaration d;
    d.category = category;
    d.name = name;
    d.text = text;
    return d;
}

// Trace: "a As B" sits in a string, and "As Comment" follows a ' comment, so both are skipped. "As
// LONG" repeats "As Long" apart from case, so only the first spelling stays. "String * 9" yields
// String.
TEST(NamedTypes, AfterAsOnlyOutsideStringsAndComments) {
    EXPECT_EQ(TypeDependencies::namedTypes(QStringLiteral(
                  "Declare Function F Lib \"a As B\" (ByVal h As Long, r As rect, s As String * 9) As LONG "
                  "' As Comment\r\n\tm As POINT\r\n")),
              (QStringList{"Long", "rect", "String", "POINT"}));
}

// A made-up store of types: text by name, found without regard to case.
class Types {
public:
    // Builds "Type name\r\n", one "\tmN As type\r\n" per member with N counting from 0, then "End
    // Type\r\n". The text is keyed by the upper-cased name so lookups ignore case; returning *this
    // lets calls chain.
    Types& type(const QString& name, const QStringList& memberTypes) {
        QString text = QStringLiteral("Type %1\r\n").arg(name);
        int n = 0;
        for (const QString& t : memberTypes)
            text += QStringLiteral("\tm%1 As %2\r\n").arg(n++).arg(t);
        m_texts[name.toUpper()] = text + QStringLiteral("End Type\r\n");
        return *this;
    }
    // Uses std::map::at, so asking for a name never added throws std::out_of_range.
    QString text(const QString& name) const { return m_texts.at(name.toUpper()); }
    TypeDependencies::TypeText source() const {
        // The callback captures this, so the Types must outlive every compose call that uses it. A
        // name not in the map answers std::nullopt.
        return [this](const QString& name) -> std::optional<QString> {
            const auto it = m_texts.find(name.toUpper());
            return it == m_texts.end() ? std::nullopt : std::optional<QString>(it->second);
        };
    }
    // The pick keeps the name as spelled, but its text comes from the case-free lookup:
    // pick("rect") carries RECT's text under the name "rect".
    Declaration pick(const QString& name) const { return picked(Category::Types, name, text(name)); }

private:
    std::map<QString, QString> m_texts;
};

Declaration function(const QString& text) {
    // Every function pick is named F; the test tells functions apart by their text, which gets a
    // line end appended here.
    return picked(Category::Functions, QStringLiteral("F"), text + QStringLiteral("\r\n"));
}

// The order of the type headers and other lines in a copy text, one word each.
QStringList order(const QString& text) {
    // Lines are split on CRLF. "Type X" gives X. A Declare or Const line gives its third
    // space-separated word, e.g. F1 from "Declare Function F1 Lib …". Member lines and "End Type"
    // give nothing.
    QStringList heads;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("Type ")))
            heads << line.mid(5);
        else if (line.startsWith(QLatin1String("Declare")) || line.startsWith(QLatin1String("Const")))
            heads << line.section(QLatin1Char(' '), 2, 2);
    return heads;
}

TEST(WithTypes, AChainComesInsideOutBeforeThePicks) {
    Types t;
    // A needs b, found as B whatever its case; B needs C twice; C needs only a built-in. F2 also
    // needs C, which is already written by then, so C appears once.
    t.type("A", {"Long", "b"}).type("B", {"C", "C"}).type("C", {"Integer"});
    const QString text =
        TypeDependencies::compose({function("Declare Function F1 Lib \"k\" (x As a) As Long"),
                                   function("Declare Sub F2 Lib \"k\" (y As C)")},
                                  t.source());
    EXPECT_EQ(order(text), (QStringList{"C", "B", "A", "F1", "F2"}));
    // Dependencies are written with the exact text the store holds, innermost first.
    EXPECT_TRUE(text.startsWith(t.text("C") + t.text("B") + t.text("A")));
}

TEST(WithTypes, ACycleBetweenTwoTypesWritesEachOnce) {
    Types t;
    // Picking A writes the B it needs, and B's need for A stops at the pick itself. Starting from
    // G, which needs B, the walk writes A before B, then G.
    t.type("A", {"B"}).type("B", {"A"});
    EXPECT_EQ(order(TypeDependencies::compose({t.pick("A")}, t.source())), (QStringList{"B", "A"}));
    EXPECT_EQ(order(TypeDependencies::compose({function("Declare Sub G Lib \"k\" (p As B)")}, t.source())),
              (QStringList{"A", "B", "G"}));
}

TEST(WithTypes, APickedTypeThatIsAlsoNeededComesOnceAndEarly) {
    Types t;
    t.type("RECT", {"Long"}).type("WINDOWINFO", {"RECT"}).type("POINT", {"Long"});
    // RECT is needed by WINDOWINFO, so it comes first. The later pick "rect" and the second POINT
    // pick add nothing, because each text is written once.
    const QString text = TypeDependencies::compose(
        {t.pick("WINDOWINFO"), t.pick("POINT"), t.pick("rect"), t.pick("POINT")}, t.source());
    EXPECT_EQ(order(text), (QStringList{"RECT", "WINDOWINFO", "POINT"}));
}

TEST(WithTypes, TypesNotInTheStoreAndConstantsAreLeftAlone) {
    Types t;
    t.type("RECT", {"Long"});
    // Missing is absent from the store and Any is not a stored type, so nothing is added. compose
    // gets no constant source here, and the constant's "As RECT" pulls no type in either. The
    // output is the picks' texts joined unchanged.
    const Declaration constant =
        picked(Category::Constants, QStringLiteral("K"), QStringLiteral("Const K As RECT = 1\r\n"));
    const QString text = TypeDependencies::compose(
        {function("Declare Sub H Lib \"k\" (a As Missing, b As Any)"), constant}, t.source());
    EXPECT_EQ(text,
              QStringLiteral("Declare Sub H Lib \"k\" (a As Missing, b As Any)\r\nConst K As RECT = 1\r\n"));
}

// text is one copy text; names lists the constants expected from it, in order of first use.
struct ConstantsCase {
    const char* text;
    QStringList names;
};

// What a copy text uses as constants: values and array bounds only.
TEST(NamedConstants, ValuesAndBoundsOnly) {
    // Traces. Operators (Or, And, Not), hex literals such as &H1F and numbers such as 1E3 are no
    // names. Type suffixes are dropped, so C% gives C. String contents and text after ' are
    // skipped. Y is declared earlier on its own line, so only W counts. In a Type only array
    // bounds and String * lengths count, without To. Both #If branches count. u repeats U apart
    // from case and is dropped.
    const ConstantsCase cases[] = {
        {"Const MCI_MODE_STOP = (MCI_STRING_OFFSET + 13)\r\n", {"MCI_STRING_OFFSET"}},
        {"Public Const A& = B Or &H1F And Not C% ' D\r\n", {"B", "C"}},
        {"Const S = \"E + F\" & G\r\n", {"G"}},
        {"Const Y% = 6, Z = Y + W, V = 2\r\n", {"W"}},
        {"Private Const K As Long = 1E3\r\n", {}},
        {"Type LOGFONT\r\n\tlfHeight As Long\r\n\tlfFaceName(1 To LF_FACESIZE) As Byte\r\n"
         "\tbuf(MAX_X, 0 To MAX_Y - 1) As Integer\r\n\tname As String * NAME_LEN\r\nEnd Type\r\n",
         {"LF_FACESIZE", "MAX_X", "MAX_Y", "NAME_LEN"}},
        {"#If Win64 Then\r\nConst P = Q\r\n#Else\r\nConst P = R\r\n#End If\r\n", {"Q", "R"}},
        {"Declare Function F Lib \"k\" (ByVal x As Long, s As String) As Long\r\n", {}},
        {"Const T = U\r\nConst T2 = u\r\n", {"U"}},
    };
    for (const ConstantsCase& c : cases)
        EXPECT_EQ(TypeDependencies::namedConstants(QString::fromUtf8(c.text)), c.names) << c.text;
}

// A made-up store of constants: every declaration of a name, in order.
TypeDependencies::ConstantText constants(const std::map<QString, QString>& texts) {
    // The map is captured by copy, so it may be a temporary. Keys are upper case, and one value
    // may hold several declarations of a name, as TWICE does below.
    return [texts](const QString& name) -> std::optional<QString> {
        const auto it = texts.find(name.toUpper());
        return it == texts.end() ? std::nullopt : std::optional<QString>(it->second);
    };
}

Declaration constant(const QString& name, const QString& text) {
    return picked(Category::Constants, name, text);
}

TEST(WithConstants, ValuesAndBoundsComeFirstEachOnceAndBeforeTheirUser) {
    Types t;
    // t stays empty, so no type is ever found; only the constant source matters in this test.
    const std::map<QString, QString> texts = {
        {"OFFSET", "Const OFFSET = BASE + 1\r\n"},     {"BASE", "Const BASE = 512\r\n"},
        {"LF_FACESIZE", "Const LF_FACESIZE = 32\r\n"}, {"TWICE", "Const TWICE = 1\r\nConst TWICE = 2\r\n"},
        {"LOOP_A", "Const LOOP_A = LOOP_B\r\n"},       {"LOOP_B", "Const LOOP_B = LOOP_A\r\n"},
    };
    const QString font = "Type LOGFONT\r\n\tlfFaceName(1 To LF_FACESIZE) As Byte\r\n\tn(OFFSET) As Byte\r\n"
                         "End Type\r\n";
    // Expected order: all dependencies first, then the picks in pick order. STOP pulls OFFSET,
    // which pulls BASE. LOGFONT pulls LF_FACESIZE, with OFFSET already written. ANY pulls both
    // TWICE lines, and MISSING is not found. LOOP_A pulls LOOP_B, whose need for LOOP_A ends at
    // the pick. The picked BASE was already written as a dependency, so it is not written again.
    const QString text = TypeDependencies::compose(
        {constant("STOP", "Const STOP = (OFFSET + 13)\r\n"), picked(Category::Types, "LOGFONT", font),
         constant("ANY", "Const ANY = TWICE + MISSING\r\n"), constant("BASE", "Const BASE = 512\r\n"),
         constant("LOOP_A", "Const LOOP_A = LOOP_B\r\n")},
        t.source(), constants(texts));
    EXPECT_EQ(text, "Const BASE = 512\r\nConst OFFSET = BASE + 1\r\n"
                    "Const LF_FACESIZE = 32\r\n"
                    "Const TWICE = 1\r\nConst TWICE = 2\r\n"
                    "Const LOOP_B = LOOP_A\r\n"
                    "Const STOP = (OFFSET + 13)\r\n" +
                        font + "Const ANY = TWICE + MISSING\r\nConst LOOP_A = LOOP_B\r\n");
}

// "Const Y% = 6, Z = 7" is the copy text of Y and of Z alike.
TEST(WithConstants, ALineOfSeveralConstantsIsWrittenOnce) {
    Types t;
    // Y and Z share one text, so writing the text for one also covers the other.
    const QString line = "Const Y% = 6, Z = 7\r\n";
    const std::map<QString, QString> texts = {{"Y", line}, {"Z", line}};
    EXPECT_EQ(
        TypeDependencies::compose({constant("Y", line), constant("Z", line)}, t.source(), constants(texts)),
        line);
    // W needs Z, so the shared line comes first. The later pick of Y finds that line already
    // written and adds nothing.
    EXPECT_EQ(TypeDependencies::compose({constant("W", "Const W = Z * 2\r\n"), constant("Y", line)},
                                        t.source(), constants(texts)),
              line + "Const W = Z * 2\r\n");
}

// Chains as long as a hand-made store may hold, far deeper than a walk that
// recurses once per link can go: each link still comes once, right after
// the link it uses, the pick last.
TEST(WithConstants, ChainsDeeperThanTheStackComeInsideOut) {
    // Link i of the constant chain is "Const Ci = C(i-1) + 1"; link i of the type chain has one
    // member of type T(i-1). Link 0 needs nothing, so the expected text is every link from 0
    // upward.
    constexpr int Links = 25000;
    QHash<QString, QString> constantTexts;
    QHash<QString, QString> typeTexts;
    QString constantsExpected;
    QString typesExpected;
    for (int i = 0; i < Links; ++i) {
        const QString n = QString::number(i);
        const QString before = QString::number(i - 1);
        const QString constant = i == 0 ? QStringLiteral("Const C0 = 1\r\n")
                                        : QLatin1String("Const C") + n + QLatin1String(" = C") + before +
                                              QLatin1String(" + 1\r\n");
        const QString type = QLatin1String("Type T") + n + QLatin1String("\r\n\tm As ") +
                             (i == 0 ? QStringLiteral("Long") : QLatin1String("T") + before) +
                             QLatin1String("\r\nEnd Type\r\n");
        constantTexts.insert(QLatin1String("C") + n, constant);
        typeTexts.insert(QLatin1String("T") + n, type);
        constantsExpected += constant;
        typesExpected += type;
    }
    // The chain names each link as it is declared: no folding needed.
    const auto from = [](const QHash<QString, QString>& texts) {
        // texts is captured by reference and lives in the test's frame, which outlives both
        // compose calls.
        return [&texts](const QString& name) -> std::optional<QString> {
            const auto it = texts.constFind(name);
            return it == texts.cend() ? std::nullopt : std::optional<QString>(*it);
        };
    };
    const QString last = QString::number(Links - 1);
    // EXPECT_TRUE on == keeps a failure from printing both texts of 25000 links in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(TypeDependencies::compose({constant("C" + last, constantTexts.value("C" + last))},
                                          from(typeTexts), from(constantTexts)) == constantsExpected);
    const QString user = QStringLiteral("Declare Sub G Lib \"k\" (p As T%1)").arg(last);
    // Only the type source is given here, so the walk follows the type chain alone and the user
    // line comes last.
    EXPECT_TRUE(TypeDependencies::compose({function(user)}, from(typeTexts)) ==
                typesExpected + user + QStringLiteral("\r\n"));
}

TEST(ClipLabelsTest, TheSameNameFromTwoCategoriesShowsItsCategory) {
    // POINTAPI and pointapi match apart from case but come from different categories, so both get
    // their category's suffix. The two AddAtom entries share a category and stay bare.
    const std::vector<Declaration> clips = {
        declaration("POINTAPI", Category::Types, 1), declaration("AddAtom", Category::Functions, 1),
        declaration("pointapi", Category::Constants, 3), declaration("AddAtom", Category::Functions, 1)};
    EXPECT_EQ(ClipLabels::labels(clips),
              (QStringList{"POINTAPI (型)", "AddAtom", "pointapi (定数)", "AddAtom"}));
}

class ShapedCopyTest : public BrowserTest::StoreFixture {};

// The store holds RECT, which needs POINTL. With Private scope and true, the types the picks use
// come first, innermost first, and every written line starts with Private. With default options
// the picks come in their stored form: "Public Const" stays, and the Declare gains no scope and no
// types.
TEST_F(ShapedCopyTest, TheStoresTypesComeFirstAndEveryLineGetsTheScope) {
    const QByteArray source =
        "Declare Function GetWindowRect Lib \"user32\" (ByVal h As Long, r As RECT) As Long\r\n"
        "Public Const MAX = 1\r\n"
        "Type POINTL\r\n\tx As Long\r\nEnd Type\r\n"
        "Type RECT\r\n\ttl As POINTL\r\nEnd Type\r\n";
    buildStore(source);
    const std::vector<Declaration> clips = {declaration("MAX", Category::Constants, 1),
                                            declaration("GetWindowRect", Category::Functions, 1)};
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    EXPECT_EQ(
        ShapedCopy::compose(tables, clips, {Scope::Private, true}),
        "Private Type POINTL\r\n\tx As Long\r\nEnd Type\r\n"
        "Private Type RECT\r\n\ttl As POINTL\r\nEnd Type\r\n"
        "Private Const MAX = 1\r\n"
        "Private Declare Function GetWindowRect Lib \"user32\" (ByVal h As Long, r As RECT) As Long\r\n");
    EXPECT_EQ(ShapedCopy::compose(tables, clips, {}),
              "Public Const MAX = 1\r\n"
              "Declare Function GetWindowRect Lib \"user32\" (ByVal h As Long, r As RECT) As Long\r\n");
    // compose leaves gJet disconnected after reading the store.
    EXPECT_FALSE(gJet.isConnected());
}

// Each constant of a line of several is a statement of its own: the copy
// brings the one it uses, not its neighbours on the line.
TEST_F(ShapedCopyTest, ConstantsUsedComeWithTheTypesEachAsAStatementOfItsOwn) {
    // Two constants share the first line. The tests below check that each is written as its own
    // Const statement.
    const QByteArray source = "Const LF_FACESIZE = 32, LF_FULLFACESIZE = 64\r\n"
                              "Const MCI_STRING_OFFSET = 512\r\n"
                              "Const MCI_MODE_STOP = (MCI_STRING_OFFSET + 13)\r\n"
                              "Type LOGFONT\r\n\tlfFaceName(1 To LF_FACESIZE) As Byte\r\nEnd Type\r\n";
    // The store is built by converting a written file, and gJet is disconnected before compose
    // reads it.
    ConversionRun run;
    run.run(writeFile(QStringLiteral("source.txt"), source), ConversionRun::Reading::AllForms);
    ASSERT_TRUE(run.Converted);
    gJet.Disconnect();
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    // MCI_MODE_STOP pulls MCI_STRING_OFFSET, and LOGFONT pulls LF_FACESIZE alone, without
    // LF_FULLFACESIZE from its line. Every statement gets Public.
    EXPECT_EQ(ShapedCopy::compose(tables,
                                  {declaration("MCI_MODE_STOP", Category::Constants, 4),
                                   declaration("LOGFONT", Category::Types, 1)},
                                  {Scope::Public, true}),
              "Public Const MCI_STRING_OFFSET = 512\r\n"
              "Public Const LF_FACESIZE = 32\r\n"
              "Public Const MCI_MODE_STOP = (MCI_STRING_OFFSET + 13)\r\n"
              "Public Type LOGFONT\r\n\tlfFaceName(1 To LF_FACESIZE) As Byte\r\nEnd Type\r\n");
    // Both constants of the shared line are picked with default options. Each is written as its
    // own Const line, with no scope added, because the stored line had none.
    EXPECT_EQ(ShapedCopy::compose(tables,
                                  {declaration("LF_FACESIZE", Category::Constants, 1),
                                   declaration("LF_FULLFACESIZE", Category::Constants, 2)},
                                  {}),
              "Const LF_FACESIZE = 32\r\nConst LF_FULLFACESIZE = 64\r\n");
}

// Past a few hundred declarations the copy reads a category's texts in one
// pass: what it writes is the same as one by one, a name declared twice
// with both of its declarations and a type with its members.
TEST_F(ShapedCopyTest, ALongChainFromTheStoreComesInsideOut) {
    constexpr int Links = 600;
    // C0 is declared twice, so the expected constants text holds both C0 lines.
    QByteArray source =
        "Public Const C0 = 1\r\nPublic Const C0 = 2\r\nType T0\r\n\tx As Long\r\nEnd Type\r\n";
    QString expected = "Public Const C0 = 1\r\nPublic Const C0 = 2\r\n";
    QString types = "Type T0\r\n\tx As Long\r\nEnd Type\r\n";
    for (int i = 1; i < Links; ++i) {
        const QByteArray constant =
            "Public Const C" + QByteArray::number(i) + " = C" + QByteArray::number(i - 1) + " + 1\r\n";
        const QByteArray type = "Type T" + QByteArray::number(i) + "\r\n\tx As T" +
                                QByteArray::number(i - 1) + "\r\nEnd Type\r\n";
        source += constant + type;
        expected += QString::fromLatin1(constant);
        types += QString::fromLatin1(type);
    }
    buildStore(source);
    const Lookup::TableNameList tables = Lookup::standardTableNames();
    const QString last = QString::number(Links - 1);
    // Picking the last link gives every earlier link, oldest first. The constant chain and the
    // type chain are composed separately.
    EXPECT_TRUE(ShapedCopy::compose(tables, Lookup::findDeclarations(tables, Category::Constants, "C" + last),
                                    {Scope::Stored, true}) == expected);
    EXPECT_TRUE(ShapedCopy::compose(tables, Lookup::findDeclarations(tables, Category::Types, "T" + last),
                                    {Scope::Stored, true}) == types);
}

TEST(FirstLines, CutsLongTextsAndSaysSo) {
    // Keeps the first n CRLF lines and appends "…" only when more lines follow. A text of exactly
    // n lines comes back unchanged.
    EXPECT_EQ(ShapedCopy::firstLines(QStringLiteral("a\r\nb\r\nc\r\n"), 2), QStringLiteral("a\r\nb\r\n…"));
    EXPECT_EQ(ShapedCopy::firstLines(QStringLiteral("a\r\nb\r\n"), 2), QStringLiteral("a\r\nb\r\n"));
}

} // namespace
