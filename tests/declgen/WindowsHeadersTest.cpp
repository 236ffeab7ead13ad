// The real headers and import libraries: what the shipped file is made of.
#include "DeclgenFixture.h"

#include "VbaNames.h"

#include <gtest/gtest.h>

using namespace DeclgenTest;

namespace {

TEST(WindowsHeaders, CoverTheApiAtScale) {
    const Declarations& d = windowsRun().declarations;
    EXPECT_GE(d.functions.size(), 5000u);
    EXPECT_GE(d.constants.size(), 15000u);
    EXPECT_GE(d.records.size(), 2500u);
}

TEST(WindowsHeaders, EveryTypeSitsWhereCPutsIt) {
    const std::vector<std::string> problems = layoutDifferences(windowsRun());
    EXPECT_TRUE(problems.empty()) << problems.size() << " differences, the first: " << problems.front();
}

TEST(WindowsHeaders, NamesAreUniqueWithoutRegardToCaseAndReadBack) {
    std::set<std::string> seen;
    const Declarations& d = windowsRun().declarations;
    std::vector<std::string> names;
    for (const VbaRecord& r : d.records)
        names.push_back(r.name);
    for (const VbaConstant& c : d.constants)
        names.push_back(c.name);
    for (const VbaFunction& f : d.functions) {
        names.push_back(f.name);
        EXPECT_EQ(VbaNames::readerName(declareLine(d, f)), f.name);
        for (const VbaParameter& p : f.parameters)
            EXPECT_FALSE(VbaNames::isKeyword(p.name)) << f.name << " " << p.name;
    }
    for (const std::string& n : names) {
        EXPECT_TRUE(seen.insert(VbaNames::upper(n)).second) << n;
        EXPECT_FALSE(VbaNames::isKeyword(n)) << n;
    }
}

TEST(WindowsHeaders, NoLineLosesTextToTheCommentRule) {
    for (const std::string& line : windowsRun().lines) {
        if (!line.empty() && line[0] != '\'') {
            EXPECT_EQ(line.find('\''), std::string::npos) << line;
        }
    }
}

// Checked by hand against the documented C prototypes.
struct Known {
    const char* name;
    const char* line;
    friend void PrintTo(const Known& k, std::ostream* os) { *os << k.name; }
};

class KnownFunction : public ::testing::TestWithParam<Known> {};

TEST_P(KnownFunction, IsDeclaredSo) {
    const std::string name = GetParam().name;
    std::string line = windowsRun().lineStartingWith("Declare PtrSafe Function " + name + " ");
    if (line.empty())
        line = windowsRun().lineStartingWith("Declare PtrSafe Sub " + name + " ");
    EXPECT_EQ(line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    HandChecked, KnownFunction,
    ::testing::Values(
        Known{"GetWindowRect",
              "Declare PtrSafe Function GetWindowRect Lib \"user32\" (ByVal hWnd As LongPtr, "
              "ByRef lpRect As RECT) As Long"},
        Known{"SendMessage",
              "Declare PtrSafe Function SendMessage Lib \"user32\" Alias \"SendMessageA\" (ByVal "
              "hWnd As LongPtr, ByVal Msg As Long, ByVal wParam As LongPtr, ByVal lParam As LongPtr) "
              "As LongPtr"},
        Known{"FindWindow", "Declare PtrSafe Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal "
                            "lpClassName As String, ByVal lpWindowName As String) As LongPtr"},
        Known{"GetWindowLongPtr",
              "Declare PtrSafe Function GetWindowLongPtr Lib \"user32\" Alias "
              "\"GetWindowLongPtrA\" (ByVal hWnd As LongPtr, ByVal nIndex As Long) As LongPtr"},
        Known{"SetWindowsHookEx",
              "Declare PtrSafe Function SetWindowsHookEx Lib \"user32\" Alias "
              "\"SetWindowsHookExA\" (ByVal idHook As Long, ByVal lpfn As LongPtr, ByVal hmod "
              "As LongPtr, ByVal dwThreadId As Long) As LongPtr"},
        Known{
            "CreateProcess",
            "Declare PtrSafe Function CreateProcess Lib \"kernel32\" Alias \"CreateProcessA\" (ByVal "
            "lpApplicationName As String, ByVal lpCommandLine As String, ByRef lpProcessAttributes As "
            "SECURITY_ATTRIBUTES, ByRef lpThreadAttributes As SECURITY_ATTRIBUTES, ByVal bInheritHandles As "
            "Long, "
            "ByVal dwCreationFlags As Long, ByVal lpEnvironment As LongPtr, ByVal lpCurrentDirectory As "
            "String, "
            "ByRef lpStartupInfo As STARTUPINFO, ByRef lpProcessInformation As PROCESS_INFORMATION) As Long"},
        Known{"ShellExecuteEx",
              "Declare PtrSafe Function ShellExecuteEx Lib \"shell32\" Alias \"ShellExecuteExA\" "
              "(ByRef pExecInfo As SHELLEXECUTEINFO) As Long"},
        Known{"GetOpenFileName", "Declare PtrSafe Function GetOpenFileName Lib \"comdlg32\" Alias "
                                 "\"GetOpenFileNameA\" (ByRef p1 As OPENFILENAME) As Long"},
        Known{"RegQueryValueEx", "Declare PtrSafe Function RegQueryValueEx Lib \"advapi32\" Alias "
                                 "\"RegQueryValueExA\" (ByVal hKey As "
                                 "LongPtr, ByVal lpValueName As String, ByVal lpReserved As LongPtr, ByVal "
                                 "lpType As LongPtr, ByVal "
                                 "lpData As LongPtr, ByVal lpcbData As LongPtr) As Long"},
        Known{"WindowFromPoint",
              "Declare PtrSafe Function WindowFromPoint Lib \"user32\" (ByVal Point As LongLong) "
              "As LongPtr"}),
    [](const ::testing::TestParamInfo<Known>& info) { return std::string(info.param.name); });

} // namespace
