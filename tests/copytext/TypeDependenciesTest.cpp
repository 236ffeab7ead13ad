#include "../browser/BrowserFixture.h"

#include "lookup/ClipKey.h"
#include "lookup/ClipLabels.h"
#include "lookup/CopyOptions.h"
#include "lookup/TypeDependencies.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using TypeDependencies::Pick;

TEST(NamedTypes, AfterAsOnlyOutsideStringsAndComments) {
    EXPECT_EQ(TypeDependencies::namedTypes(QStringLiteral(
                  "Declare Function F Lib \"a As B\" (ByVal h As Long, r As rect, s As String * 9) As LONG "
                  "' As Comment\r\n\tm As POINT\r\n")),
              (QStringList{"Long", "rect", "String", "POINT"}));
}

// A made-up store of types: text by name, found without regard to case.
class Types {
public:
    Types& type(const QString& name, const QStringList& memberTypes) {
        QString text = QStringLiteral("Type %1\r\n").arg(name);
        int n = 0;
        for (const QString& t : memberTypes)
            text += QStringLiteral("\tm%1 As %2\r\n").arg(n++).arg(t);
        m_texts[name.toUpper()] = text + QStringLiteral("End Type\r\n");
        return *this;
    }
    QString text(const QString& name) const { return m_texts.at(name.toUpper()); }
    TypeDependencies::TypeText source() const {
        return [this](const QString& name) -> std::optional<QString> {
            const auto it = m_texts.find(name.toUpper());
            return it == m_texts.end() ? std::nullopt : std::optional<QString>(it->second);
        };
    }
    Pick pick(const QString& name) const { return Pick{true, false, name, text(name)}; }

private:
    std::map<QString, QString> m_texts;
};

Pick function(const QString& text) {
    return Pick{false, true, QStringLiteral("F"), text + QStringLiteral("\r\n")};
}

// The order of the type headers and other lines in a copy text, one word each.
QStringList order(const QString& text) {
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
    t.type("A", {"Long", "b"}).type("B", {"C", "C"}).type("C", {"Integer"});
    const QString text =
        TypeDependencies::compose({function("Declare Function F1 Lib \"k\" (x As a) As Long"),
                                   function("Declare Sub F2 Lib \"k\" (y As C)")},
                                  t.source());
    EXPECT_EQ(order(text), (QStringList{"C", "B", "A", "F1", "F2"}));
    EXPECT_TRUE(text.startsWith(t.text("C") + t.text("B") + t.text("A")));
}

TEST(WithTypes, ACycleBetweenTwoTypesWritesEachOnce) {
    Types t;
    t.type("A", {"B"}).type("B", {"A"});
    EXPECT_EQ(order(TypeDependencies::compose({t.pick("A")}, t.source())), (QStringList{"B", "A"}));
    EXPECT_EQ(order(TypeDependencies::compose({function("Declare Sub G Lib \"k\" (p As B)")}, t.source())),
              (QStringList{"A", "B", "G"}));
}

TEST(WithTypes, APickedTypeThatIsAlsoNeededComesOnceAndEarly) {
    Types t;
    t.type("RECT", {"Long"}).type("WINDOWINFO", {"RECT"}).type("POINT", {"Long"});
    const QString text = TypeDependencies::compose(
        {t.pick("WINDOWINFO"), t.pick("POINT"), t.pick("rect"), t.pick("POINT")}, t.source());
    EXPECT_EQ(order(text), (QStringList{"RECT", "WINDOWINFO", "POINT"}));
}

TEST(WithTypes, TypesNotInTheStoreAndConstantsAreLeftAlone) {
    Types t;
    t.type("RECT", {"Long"});
    const Pick constant{false, false, QStringLiteral("K"), QStringLiteral("Const K As RECT = 1\r\n")};
    const QString text = TypeDependencies::compose(
        {function("Declare Sub H Lib \"k\" (a As Missing, b As Any)"), constant}, t.source());
    EXPECT_EQ(text,
              QStringLiteral("Declare Sub H Lib \"k\" (a As Missing, b As Any)\r\nConst K As RECT = 1\r\n"));
}

TEST(ClipLabelsTest, TheSameNameFromTwoCategoriesShowsItsCategory) {
    const std::vector<ListEntry> clips = {{"POINTAPI", ClipKey::make(1, 2)},
                                          {"AddAtom", ClipKey::make(1, 0)},
                                          {"pointapi", ClipKey::make(3, 1)},
                                          {"AddAtom", ClipKey::make(1, 0)}};
    EXPECT_EQ(ClipLabels::labels(clips),
              (QStringList{"POINTAPI (型)", "AddAtom", "pointapi (定数)", "AddAtom"}));
}

class ShapedCopyTest : public BrowserTest::StoreFixture {};

TEST_F(ShapedCopyTest, TheStoresTypesComeFirstAndEveryLineGetsTheScope) {
    const QByteArray source =
        "Declare Function GetWindowRect Lib \"user32\" (ByVal h As Long, r As RECT) As Long\r\n"
        "Public Const MAX = 1\r\n"
        "Type POINTL\r\n\tx As Long\r\nEnd Type\r\n"
        "Type RECT\r\n\ttl As POINTL\r\nEnd Type\r\n";
    buildStore(source);
    const std::vector<ListEntry> clips = {{"MAX", ClipKey::make(1, Lookup::Constants)},
                                          {"GetWindowRect", ClipKey::make(1, Lookup::Functions)}};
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
    EXPECT_FALSE(gJet.isConnected());
}

TEST(FirstLines, CutsLongTextsAndSaysSo) {
    EXPECT_EQ(ShapedCopy::firstLines(QStringLiteral("a\r\nb\r\nc\r\n"), 2), QStringLiteral("a\r\nb\r\n…"));
    EXPECT_EQ(ShapedCopy::firstLines(QStringLiteral("a\r\nb\r\n"), 2), QStringLiteral("a\r\nb\r\n"));
}

} // namespace
