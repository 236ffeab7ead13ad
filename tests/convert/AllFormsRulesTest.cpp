#include "convert/AllFormsRules.h"

#include <gtest/gtest.h>

using namespace AllFormsRules;

namespace {

struct RecogniseCase {
    const char* line; // already cleaned
    int lineClass;
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const RecogniseCase& c) {
    return os << '"' << c.line << '"';
}

class Recognise : public ::testing::TestWithParam<RecogniseCase> {};

TEST_P(Recognise, ClassAndName) {
    const RecogniseCase& c = GetParam();
    const Recognised r = recognise(QString::fromUtf8(c.line));
    EXPECT_EQ(r.lineClass, c.lineClass);
    EXPECT_EQ(r.name, QString::fromUtf8(c.name));
}

constexpr int F = LineRules::Function, C = LineRules::Constant, T = LineRules::TypeHeader,
              O = LineRules::Other;

INSTANTIATE_TEST_SUITE_P(
    Scopes, Recognise,
    ::testing::Values(
        RecogniseCase{"Public Declare Function A Lib \"k\" () As Long", F, "A"},
        RecogniseCase{"Private Declare Sub B Lib \"k\" ()", F, "B"}, RecogniseCase{"Const C1 = 1", C, "C1"},
        RecogniseCase{"Public Const C2 = 2", C, "C2"}, RecogniseCase{"Private Const C3 = 3", C, "C3"},
        RecogniseCase{"Global Const C4 = 4", C, "C4"}, RecogniseCase{"Global\tConst C5 = 5", C, "C5"},
        RecogniseCase{"Public Type P", T, "P"}, RecogniseCase{"Private Type Q", T, "Q"},
        // Global is for constants, Friend for none of these.
        RecogniseCase{"Global Declare Function G Lib \"k\" ()", O, ""}, RecogniseCase{"Global Type G", O, ""},
        RecogniseCase{"Friend Const F = 1", O, ""}, RecogniseCase{"Public Private Const X = 1", O, ""},
        RecogniseCase{"Dim Const = 1", O, ""}));

INSTANTIATE_TEST_SUITE_P(
    CaseAndWholeWords, Recognise,
    ::testing::Values(RecogniseCase{"declare function lower lib \"k\" () as long", F, "lower"},
                      RecogniseCase{"DECLARE PTRSAFE SUB UP LIB \"k\" ()", F, "UP"},
                      RecogniseCase{"CONST UPPER = 1", C, "UPPER"}, RecogniseCase{"type t", T, "t"},
                      RecogniseCase{"Declared Function X Lib \"k\" ()", O, ""},
                      RecogniseCase{"Constant = 3", O, ""}, RecogniseCase{"TypeOf x Is y", O, ""},
                      RecogniseCase{"Declare PtrSafeFunction X Lib \"k\" ()", O, ""},
                      RecogniseCase{"Declare Property X Lib \"k\" ()", O, ""}));

INSTANTIATE_TEST_SUITE_P(
    Names, Recognise,
    ::testing::Values(
        // The default reading's cutting rule names these "Lib", "Bar(ByVal" and "Z=".
        RecogniseCase{"Declare Sub SetFunction Lib \"k\" (ByVal n As Long)", F, "SetFunction"},
        RecogniseCase{"Declare Function Bar(ByVal x As Long) As Long", F, "Bar"},
        RecogniseCase{"Public Const Z= 1", C, "Z"}, RecogniseCase{"Const W=2", C, "W"},
        RecogniseCase{"Declare Function Tabbed\tLib \"k\" ()", F, "Tabbed"},
        RecogniseCase{"Declare PtrSafe Function GetTickCount64 Lib \"k\" () As LongLong", F,
                      "GetTickCount64"},
        // Type characters are not part of the name.
        RecogniseCase{"Const X& = 5", C, "X"}, RecogniseCase{"Const P% = 1", C, "P"},
        RecogniseCase{"Const S! = 1", C, "S"}, RecogniseCase{"Const D# = 1", C, "D"},
        RecogniseCase{"Const Y@ = 1", C, "Y"}, RecogniseCase{"Const T$ = \"t\"", C, "T"},
        RecogniseCase{"Const 漢字 = 8", C, "漢字"}, RecogniseCase{"Type Two Words", T, "Two"},
        RecogniseCase{"Const my_name_2 = 1", C, "my_name_2"},
        // The keyword without a name: recognised, so that the line is reported.
        RecogniseCase{"Const = 9", C, ""}, RecogniseCase{"Const 9X = 9", C, ""},
        RecogniseCase{"Declare Function", F, ""}, RecogniseCase{"Const A.B = 1", C, ""}));

struct CleanCase {
    const char* raw;
    const char* cleaned; // nullptr: nothing left
};

class Clean : public ::testing::TestWithParam<CleanCase> {};

TEST_P(Clean, CommentsOutsideStringsOnly) {
    const auto cleaned = clean(QString::fromUtf8(GetParam().raw));
    if (!GetParam().cleaned)
        EXPECT_FALSE(cleaned.has_value()) << GetParam().raw;
    else
        EXPECT_EQ(cleaned.value_or(QStringLiteral("<nothing>")), QString::fromUtf8(GetParam().cleaned));
}

INSTANTIATE_TEST_SUITE_P(Lines, Clean,
                         ::testing::Values(CleanCase{"Const Q = \"it's\"", "Const Q = \"it's\""},
                                           CleanCase{"Const Q = \"it's\" ' note", "Const Q = \"it's\""},
                                           CleanCase{"Const Q = \"a \"\"quoted\"\" 'b'\" 'c",
                                                     "Const Q = \"a \"\"quoted\"\" 'b'\""},
                                           CleanCase{"Const E = \"\" ' it's a comment", "Const E = \"\""},
                                           CleanCase{"Const A = 1 ' it's", "Const A = 1"},
                                           CleanCase{"' all comment", nullptr}, CleanCase{"   ", nullptr},
                                           CleanCase{"  \tConst T = 1  ", "Const T = 1"},
                                           CleanCase{"\t\tx As Long", "\tx As Long"},
                                           // An unclosed literal runs to the end of the line.
                                           CleanCase{"Const U = \"open 'x", "Const U = \"open 'x"}));

TEST(Directives, WordsInAnyCase) {
    const struct {
        const char* line;
        Directive d;
    } cases[] = {
        {"#If Win64 Then", Directive::If},
        {"#if VBA7 then", Directive::If},
        {"#ElseIf Win32 Then", Directive::ElseIf},
        {"#Else", Directive::Else},
        {"#ELSE", Directive::Else},
        {"#End If", Directive::EndIf},
        {"#end  if", Directive::EndIf},
        {"#EndIf", Directive::EndIf},
        {"\t\t#If Win64 Then", Directive::If},
        {" \t #Else", Directive::Else},
        {"#Const DEBUG = 1", Directive::None},
        {"#Iffy", Directive::None},
        {"#End Type", Directive::None},
        {"If x Then", Directive::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directive(QString::fromUtf8(c.line)), c.d) << c.line;
}

TEST(Blocks, ProcedureAndTypeEnds) {
    for (const char* line :
         {"Sub S()", "Public Function F() As Long", "Private Static Sub S()",
          "Friend Property Get P() As Long", "property let P(v As Long)", "Static Function F()"})
        EXPECT_TRUE(startsProcedure(QString::fromUtf8(line))) << line;
    for (const char* line : {"Declare Sub S Lib \"k\" ()", "Public Declare Function F Lib \"k\" ()",
                             "Subtotal = 1", "Public Const Sub_X = 1", "End Sub"})
        EXPECT_FALSE(startsProcedure(QString::fromUtf8(line))) << line;
    for (const char* line : {"End Sub", "end function", "End  Property"})
        EXPECT_TRUE(endsProcedure(QString::fromUtf8(line))) << line;
    for (const char* line : {"End", "End If", "Exit Sub", "EndSub"})
        EXPECT_FALSE(endsProcedure(QString::fromUtf8(line))) << line;
    for (const char* line : {"End Type", "end type", "END\tTYPE"})
        EXPECT_TRUE(endsType(QString::fromUtf8(line))) << line;
    for (const char* line : {"End Typeface", "EndType", "End", "End Types"})
        EXPECT_FALSE(endsType(QString::fromUtf8(line))) << line;
}

} // namespace
