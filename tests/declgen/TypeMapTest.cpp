// The type-mapping table, one row at a time, from a fixture header that the
// generator parses itself.
#include "DeclgenFixture.h"
#include "TypeMap.h"

#include <gtest/gtest.h>

using namespace DeclgenTest;

namespace {

const std::vector<std::string> Imported{
    "RowVoidResult",   "RowPointerSized",    "RowLong",         "RowInteger",      "RowByte",
    "RowLongLong",     "RowSingle",          "RowDouble",       "RowPointer",      "RowString",
    "RowStringResult", "RowStructPointer",   "RowSmallByValue", "RowLargeByValue", "RowLargeResult",
    "RowVariadic",     "RowReservedPointer", "RowWideString",   "RowByteBuffer",   "RowNumberPointers",
    "RowBuffer",       "RowNotABuffer"};

const GeneratorRun& typeMapRun() {
    static const GeneratorRun run = runFixture("typemap.h", Imported);
    return run;
}

struct Row {
    const char* rule;
    const char* function;
    const char* line; // empty: the function is left out
    friend void PrintTo(const Row& r, std::ostream* os) { *os << r.rule; }
};

class TypeMapRows : public ::testing::TestWithParam<Row> {};

TEST_P(TypeMapRows, GiveTheDeclaredLine) {
    const Row& row = GetParam();
    const std::string line =
        typeMapRun().lineStartingWith("Declare PtrSafe Function " + std::string(row.function) + " ") +
        typeMapRun().lineStartingWith("Declare PtrSafe Sub " + std::string(row.function) + " ");
    EXPECT_EQ(line, row.line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypeMapRows,
    ::testing::Values(
        Row{"void result", "RowVoidResult", "Declare PtrSafe Sub RowVoidResult Lib \"fixture\" ()"},
        Row{"pointer-sized integer", "RowPointerSized",
            "Declare PtrSafe Function RowPointerSized Lib \"fixture\" (ByVal size As LongPtr, ByVal wParam "
            "As "
            "LongPtr, ByVal lParam As LongPtr, ByVal address As LongPtr) As LongPtr"},
        Row{"32-bit integer and BOOL", "RowLong",
            "Declare PtrSafe Function RowLong Lib \"fixture\" (ByVal flag As Long, ByVal count As Long, "
            "ByVal value "
            "As Long, ByVal number As Long) As Long"},
        Row{"16-bit integer", "RowInteger",
            "Declare PtrSafe Function RowInteger Lib \"fixture\" (ByVal word As Integer, ByVal value As "
            "Integer, "
            "ByVal ch As Integer) As Integer"},
        Row{"8-bit integer", "RowByte",
            "Declare PtrSafe Function RowByte Lib \"fixture\" (ByVal b As Byte, ByVal c As Byte) As Byte"},
        Row{"64-bit integer", "RowLongLong",
            "Declare PtrSafe Function RowLongLong Lib \"fixture\" (ByVal total As LongLong, ByVal delta As "
            "LongLong) As LongLong"},
        Row{"float", "RowSingle",
            "Declare PtrSafe Function RowSingle Lib \"fixture\" (ByVal f As Single) As Single"},
        Row{"double", "RowDouble",
            "Declare PtrSafe Function RowDouble Lib \"fixture\" (ByVal d As Double) As Double"},
        Row{"pointers, handles, callbacks, void* beside no size; pointers to numbers and pointers ByRef",
            "RowPointer",
            "Declare PtrSafe Function RowPointer Lib \"fixture\" (ByVal hwnd As LongPtr, ByVal data As "
            "LongPtr, "
            "ByRef count As Long, ByVal callback As LongPtr, ByVal opaque As LongPtr, ByRef list As LongPtr) "
            "As "
            "LongPtr"},
        Row{"reserved pointer", "RowReservedPointer",
            "Declare PtrSafe Function RowReservedPointer Lib \"fixture\" (ByVal lpReserved As LongPtr, ByVal "
            "pvReserved As LongPtr) As Long"},
        Row{"wide string", "RowWideString",
            "Declare PtrSafe Function RowWideString Lib \"fixture\" (ByVal name As LongPtr, ByVal other As "
            "LongPtr) As Long"},
        Row{"byte buffer", "RowByteBuffer",
            "Declare PtrSafe Function RowByteBuffer Lib \"fixture\" (ByRef data As Any, ByRef more As Any) "
            "As "
            "Long"},
        Row{"pointer to a number", "RowNumberPointers",
            "Declare PtrSafe Function RowNumberPointers Lib \"fixture\" (ByRef count As Long, ByRef word As "
            "Integer, ByRef total As LongLong, ByRef size As LongPtr, ByRef handle As LongPtr, ByRef address "
            "As "
            "LongPtr, ByRef f As Single, ByRef d As Double, ByRef flag As Byte) As Long"},
        Row{"buffer", "RowBuffer",
            "Declare PtrSafe Function RowBuffer Lib \"fixture\" (ByVal file As LongPtr, ByRef buffer As Any, "
            "ByVal bytesToRead As Long, ByRef source As Any, ByVal cbSource As Long, ByRef raw As Any, ByVal "
            "length As LongPtr) As Long"},
        Row{"void* beside no size, a handle or an address beside a size", "RowNotABuffer",
            "Declare PtrSafe Function RowNotABuffer Lib \"fixture\" (ByVal parameter As LongPtr, ByVal flags "
            "As "
            "Long, ByVal handle As LongPtr, ByVal size As Long, ByVal lpAddress As LongPtr, ByVal dwSize As "
            "LongPtr) As Long"},
        Row{"ANSI string", "RowString",
            "Declare PtrSafe Function RowString Lib \"fixture\" (ByVal name As String, ByVal buffer As "
            "String) As "
            "Long"},
        Row{"ANSI string result", "RowStringResult",
            "Declare PtrSafe Function RowStringResult Lib \"fixture\" () As LongPtr"},
        Row{"pointer to declared structure, also when optional", "RowStructPointer",
            "Declare PtrSafe Function RowStructPointer Lib \"fixture\" (ByRef rect As RECT, ByRef optional_ "
            "As "
            "RECT) As Long"},
        Row{"8-byte structure by value", "RowSmallByValue",
            "Declare PtrSafe Function RowSmallByValue Lib \"fixture\" (ByVal pt As LongLong) As Long"},
        Row{"larger structure by value", "RowLargeByValue",
            "Declare PtrSafe Function RowLargeByValue Lib \"fixture\" (ByRef big As BIG) As Long"},
        Row{"larger structure returned", "RowLargeResult", ""}, Row{"variadic", "RowVariadic", ""}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.function); });

TEST(TypeMap, HandleStandInRecordsAreNotTypes) {
    // DECLARE_HANDLE's HWND__ exists only to make handles distinct in C.
    EXPECT_EQ(typeMapRun().lineStartingWith("Type HWND__"), "");
    EXPECT_TRUE(typeMapRun().hasLine("Type RECT"));
}

struct SizeName {
    const char* name;
    bool size;
    friend void PrintTo(const SizeName& s, std::ostream* os) { *os << s.name; }
};

class NamesASize : public ::testing::TestWithParam<SizeName> {};

TEST_P(NamesASize, AsAVbaProgrammerReadsIt) {
    EXPECT_EQ(TypeMap::namesASize(GetParam().name), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamesASize,
    ::testing::Values(SizeName{"dwSize", true}, SizeName{"nNumberOfBytesToRead", true},
                      SizeName{"Length", true}, SizeName{"cb", true}, SizeName{"cbData", true},
                      SizeName{"lpcbData", true}, SizeName{"pcbNeeded", true}, SizeName{"uBytes", true},
                      SizeName{"dwFlags", false}, SizeName{"lpParameter", false}, SizeName{"count", false},
                      SizeName{"cBuffers", false}, SizeName{"hwnd", false}),
    [](const ::testing::TestParamInfo<SizeName>& info) { return std::string(info.param.name); });

} // namespace
