/*
 * Checks ScopeRewrite::apply on a table of module texts. Each case gives the stored text and its
 * expected Private form. The Public form is derived from the Private one, and Scope::Stored must
 * hand the text back unchanged. A second test reads and writes scope words.
 */
#include "lookup/ScopeRewrite.h"

#include <gtest/gtest.h>

namespace {

// what labels a failing case; stored is the input text; asPrivate is the exact expected result for
// Scope::Private.
struct ScopeCase {
    const char* what;
    QString stored;
    QString asPrivate;
};

class Rewriting : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(Rewriting, PrivateAndPublicStartTheRightLines) {
    EXPECT_EQ(ScopeRewrite::apply(GetParam().stored, Scope::Private), GetParam().asPrivate)
        << GetParam().what;
    // The Public expectation is the Private one with "Private " swapped for "Public ", e.g.
    // "Private Const C = 1\r\n" becomes "Public Const C = 1\r\n". This holds only while no case
    // text carries "Private " anywhere else.
    QString asPublic = GetParam().asPrivate;
    asPublic.replace(QStringLiteral("Private "), QStringLiteral("Public "));
    EXPECT_EQ(ScopeRewrite::apply(GetParam().stored, Scope::Public), asPublic) << GetParam().what;
    EXPECT_EQ(ScopeRewrite::apply(GetParam().stored, Scope::Stored), GetParam().stored) << GetParam().what;
}

// Cases are named case0, case1, … by index, because gtest parameter names may hold only letters,
// digits and underscores, and the what labels have spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, Rewriting,
    ::testing::Values(
        ScopeCase{"declaration", "Declare Function A Lib \"k\" () As Long\r\n",
                  "Private Declare Function A Lib \"k\" () As Long\r\n"},
        ScopeCase{"scoped declaration, any case", "public declare PtrSafe Sub B Lib \"k\" ()\r\n",
                  "Private declare PtrSafe Sub B Lib \"k\" ()\r\n"},
        ScopeCase{"constant", "Const C = 1\r\n", "Private Const C = 1\r\n"},
        ScopeCase{"public and global constants", "Public Const C = 1\r\nGlobal Const D = 2\r\n",
                  "Private Const C = 1\r\nPrivate Const D = 2\r\n"},
        ScopeCase{
            "type: the header only, members named like keywords stay",
            "Type T\r\n\tType As Long\r\n\tConst(3) As Byte\r\n\tPublic As Long\r\nEnd Type\r\n",
            "Private Type T\r\n\tType As Long\r\n\tConst(3) As Byte\r\n\tPublic As Long\r\nEnd Type\r\n"},
        ScopeCase{"a type without members, then a declaration", "Type E\r\nDeclare Sub F Lib \"k\" ()\r\n",
                  "Private Type E\r\nPrivate Declare Sub F Lib \"k\" ()\r\n"},
        ScopeCase{"conditional group: every declaration line",
                  "#If Win64 Then\r\nDeclare PtrSafe Function G Lib \"k\" () As LongPtr\r\n#Else\r\n"
                  "Public Declare Function G Lib \"k\" () As Long\r\n#End If\r\n",
                  "#If Win64 Then\r\nPrivate Declare PtrSafe Function G Lib \"k\" () As LongPtr\r\n#Else\r\n"
                  "Private Declare Function G Lib \"k\" () As Long\r\n#End If\r\n"},
        ScopeCase{"indented lines keep their indent", "  Const H = 1\n", "  Private Const H = 1\n"},
        ScopeCase{"comments and other lines stay", "' Declare nothing\r\nDeclared X\r\nEnd Type\r\n",
                  "' Declare nothing\r\nDeclared X\r\nEnd Type\r\n"},
        ScopeCase{"no line end at the end", "Const J = 2", "Private Const J = 2"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ScopeWords, ReadAndWrittenAsTheCommandLineTakesThem) {
    Scope s = Scope::Stored;
    // fromWord takes the word regardless of case: "PRIVATE" is accepted.
    EXPECT_TRUE(ScopeRewrite::fromWord(QStringLiteral("PRIVATE"), &s));
    EXPECT_EQ(s, Scope::Private);
    // A word it does not know returns false and leaves s as set by the earlier call, still
    // Private.
    EXPECT_FALSE(ScopeRewrite::fromWord(QStringLiteral("friend"), &s));
    EXPECT_EQ(s, Scope::Private);
    // toWord writes the lower-case form.
    EXPECT_EQ(ScopeRewrite::toWord(Scope::Public), QStringLiteral("public"));
}

} // namespace
