// The real headers and import libraries: what the shipped file is made of.
#include "DeclgenFixture.h"

#include "Corrections.h"
#include "VbaNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

using namespace DeclgenTest;

namespace {

TEST(WindowsHeaders, CoverTheApiAtScale) {
    const Declarations& d = windowsRun().declarations;
    EXPECT_GE(d.functions.size(), 8600u);
    EXPECT_GE(d.constants.size(), 15000u);
    EXPECT_GE(d.records.size(), 2500u);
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
        Known{"RegQueryValueEx",
              "Declare PtrSafe Function RegQueryValueEx Lib \"advapi32\" Alias "
              "\"RegQueryValueExA\" (ByVal hKey As LongPtr, ByVal lpValueName As String, "
              "ByVal lpReserved As LongPtr, ByRef lpType As Long, ByRef lpData As Any, ByRef "
              "lpcbData As Long) As Long"},
        Known{"GetWindowThreadProcessId", "Declare PtrSafe Function GetWindowThreadProcessId Lib \"user32\" "
                                          "(ByVal hWnd As LongPtr, ByRef lpdwProcessId As Long) As Long"},
        Known{"ReadFile",
              "Declare PtrSafe Function ReadFile Lib \"kernel32\" (ByVal hFile As LongPtr, ByRef "
              "lpBuffer As Any, ByVal nNumberOfBytesToRead As Long, ByRef lpNumberOfBytesRead As Long, "
              "ByRef lpOverlapped As OVERLAPPED) As Long"},
        Known{"CreateThread",
              "Declare PtrSafe Function CreateThread Lib \"kernel32\" (ByRef lpThreadAttributes As "
              "SECURITY_ATTRIBUTES, ByVal dwStackSize As LongPtr, ByVal lpStartAddress As LongPtr, ByVal "
              "lpParameter As LongPtr, ByVal dwCreationFlags As Long, ByRef lpThreadId As Long) As LongPtr"},
        Known{"CopyMemory", "Declare PtrSafe Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (ByRef "
                            "Destination As Any, ByRef Source As Any, ByVal Length As LongPtr)"},
        Known{"FillMemory", "Declare PtrSafe Sub FillMemory Lib \"kernel32\" Alias \"RtlFillMemory\" (ByRef "
                            "Destination As Any, ByVal Length As LongPtr, ByVal Fill As Byte)"},
        Known{"lopen",
              "Declare PtrSafe Function lopen Lib \"kernel32\" Alias \"_lopen\" (ByVal lpPathName As "
              "String, ByVal iReadWrite As Long) As Long"},
        Known{"GetTickCount64", "Declare PtrSafe Function GetTickCount64 Lib \"kernel32\" () As LongLong"},
        Known{
            "CreatePseudoConsole",
            "Declare PtrSafe Function CreatePseudoConsole Lib \"kernel32\" (ByVal size As Long, ByVal hInput "
            "As LongPtr, ByVal hOutput As LongPtr, ByVal dwFlags As Long, ByRef phPC As LongPtr) As Long"},
        Known{"K32GetWsChangesEx",
              "Declare PtrSafe Function K32GetWsChangesEx Lib \"kernel32\" (ByVal hProcess As LongPtr, ByRef "
              "lpWatchInfoEx As PSAPI_WS_WATCH_INFORMATION_EX, ByRef cb As Long) As Long"},
        Known{"WindowFromPoint",
              "Declare PtrSafe Function WindowFromPoint Lib \"user32\" (ByVal Point As LongLong) "
              "As LongPtr"}),
    [](const ::testing::TestParamInfo<Known>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(WindowsHeaders, AreReadForTheNewestReleaseTheyKnow) {
    const GeneratorRun& run = windowsRun();
    EXPECT_TRUE(run.hasLine("Public Const LOAD_LIBRARY_SEARCH_SYSTEM32_NO_FORWARDER As Long = &H4000"));
    for (const char* name : {"CreatePseudoConsole", "ResizePseudoConsole", "ClosePseudoConsole",
                             "EnumSystemGeoNames", "GetGeoInfoEx", "SetUserGeoName", "InitializeContext2"})
        EXPECT_NE(run.lineStartingWith("Declare PtrSafe Function " + std::string(name) + " ") +
                      run.lineStartingWith("Declare PtrSafe Sub " + std::string(name) + " "),
                  "")
            << name;
    EXPECT_NE(run.text.find("NTDDI_VERSION = 0x0A00000B (NTDDI_WIN10_CO"), std::string::npos);
}

TEST(WindowsHeaders, HelpersTheHeadersDefineAreNotDllFunctions) {
    for (const char* name : {"LongToHandle", "PtrToUlong", "UIntToPtr", "MIDL_user_allocate",
                             "MIDL_user_free", "GetCurrentProcessToken"})
        for (const char* kind : {"Function ", "Sub "})
            EXPECT_EQ(windowsRun().lineStartingWith("Declare PtrSafe " + std::string(kind) + name + " "), "")
                << name;
}

struct FromDll {
    const char* name;
    const char* lib;
    friend void PrintTo(const FromDll& f, std::ostream* os) { *os << f.name; }
};

class DeclaredFrom : public ::testing::TestWithParam<FromDll> {};

TEST_P(DeclaredFrom, TheDocumentedDll) {
    const std::string name = GetParam().name;
    std::string line = windowsRun().lineStartingWith("Declare PtrSafe Function " + name + " ");
    if (line.empty())
        line = windowsRun().lineStartingWith("Declare PtrSafe Sub " + name + " ");
    EXPECT_NE(line.find(" Lib \"" + std::string(GetParam().lib) + "\" "), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, DeclaredFrom,
    ::testing::Values(FromDll{"ScriptShape", "usp10"}, FromDll{"StrCmpNI", "shlwapi"},
                      FromDll{"PathFileExists", "shlwapi"}, FromDll{"CreateErrorInfo", "oleaut32"},
                      FromDll{"GetErrorInfo", "oleaut32"}, FromDll{"SetErrorInfo", "oleaut32"},
                      FromDll{"CreateProcessAsUser", "advapi32"}, FromDll{"CM_Locate_DevNode", "cfgmgr32"},
                      FromDll{"LZOpenFile", "lz32"}, FromDll{"RtlCaptureContext", "kernel32"},
                      FromDll{"glBegin", "opengl32"}, FromDll{"gluPerspective", "glu32"},
                      FromDll{"WerReportCreate", "wer"}, FromDll{"PropVariantToString", "propsys"},
                      FromDll{"OpenVirtualDisk", "virtdisk"}, FromDll{"SaferCreateLevel", "advapi32"},
                      FromDll{"OpenThreadWaitChainSession", "advapi32"}, FromDll{"EventRegister", "advapi32"},
                      FromDll{"StartTrace", "advapi32"}),
    [](const ::testing::TestParamInfo<FromDll>& info) { return std::string(info.param.name); });

// One row per correction of the headers, checked in what the file declares.
struct Corrected {
    const char* what;
    std::function<bool(const GeneratorRun&)> holds;
    friend void PrintTo(const Corrected& c, std::ostream* os) { *os << c.what; }
};

long long sizeOf(const GeneratorRun& run, const std::string& type) {
    for (const VbaRecord& r : run.declarations.records)
        if (r.name == type)
            return r.size;
    return -1;
}

bool packedLeftOut(const GeneratorRun& run, const std::string& type) {
    const auto& p = run.declarations.packedLeftOut;
    return std::find(p.begin(), p.end(), type) != p.end();
}

class HeaderCorrection : public ::testing::TestWithParam<Corrected> {};

TEST_P(HeaderCorrection, Holds) {
    EXPECT_TRUE(GetParam().holds(windowsRun()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeaderCorrection,
    ::testing::Values(
        Corrected{"DynamicCodePolicy",
                  [](const GeneratorRun& r) {
                      return sizeOf(r, "PROCESS_MITIGATION_DYNAMIC_CODE_POLICY") == 4;
                  }},
        Corrected{"MinidumpCallbackOutput",
                  [](const GeneratorRun& r) {
                      return sizeOf(r, "MINIDUMP_CALLBACK_OUTPUT") == 52;
                  }},
        Corrected{"IpDestRow",
                  [](const GeneratorRun& r) {
                      return sizeOf(r, "MIB_IPDESTROW") == 64;
                  }},
        Corrected{"PowerSessionRitState",
                  [](const GeneratorRun& r) {
                      return sizeOf(r, "POWER_SESSION_RIT_STATE") == 16;
                  }},
        Corrected{"ExtCreatePen",
                  [](const GeneratorRun& r) {
                      return sizeOf(r, "EMREXTCREATEPEN") == 56;
                  }},
        Corrected{"Ipv6AddressExPacked",
                  [](const GeneratorRun& r) {
                      return packedLeftOut(r, "IPV6_ADDRESS_EX") && sizeOf(r, "IPV6_ADDRESS_EX") == -1;
                  }},
        Corrected{"GetWsChangesExCount",
                  [](const GeneratorRun& r) {
                      return r.lineStartingWith("Declare PtrSafe Function K32GetWsChangesEx ")
                                 .find("ByRef cb As Long") != std::string::npos;
                  }},
        Corrected{"XpsJobOperation",
                  [](const GeneratorRun& r) {
                      return r.hasLine("Public Const kJobProduction As Long = 1") &&
                             r.hasLine("Public Const kJobConsumption As Long = 2");
                  }},
        Corrected{"PrinterOptionFlags",
                  [](const GeneratorRun& r) {
                      return r.hasLine("Public Const PRINTER_OPTION_NO_CACHE As Long = 1") &&
                             r.hasLine("Public Const PRINTER_OPTION_CACHE As Long = 2") &&
                             r.hasLine("Public Const PRINTER_OPTION_CLIENT_CHANGE As Long = 4") &&
                             r.hasLine("Public Const PRINTER_OPTION_NO_CLIENT_DATA As Long = 8");
                  }},
        Corrected{"FileInfoByHandleClass",
                  [](const GeneratorRun& r) {
                      return r.hasLine("Public Const FileDispositionInfoEx As Long = 21") &&
                             r.hasLine("Public Const FileRenameInfoEx As Long = 22") &&
                             r.hasLine("Public Const FileCaseSensitiveInfo As Long = 23") &&
                             r.hasLine("Public Const FileNormalizedNameInfo As Long = 24") &&
                             r.hasLine("Public Const MaximumFileInfoByHandleClass As Long = 25");
                  }}),
    [](const ::testing::TestParamInfo<Corrected>& info) { return std::string(info.param.what); });

TEST(WindowsHeaders, HeaderCommentListsEveryCorrection) {
    const std::string header = windowsRun().text.substr(0, windowsRun().text.find("\r\n\r\n"));
    for (const Correction& c : corrections())
        EXPECT_NE(header.find(c.summary), std::string::npos) << c.summary;
}

TEST(WindowsHeaders, PackedStructuresWithTheNaturalLayoutAreDeclared) {
    const GeneratorRun& run = windowsRun();
    for (const char* type : {"JOYINFO", "MCI_GENERIC_PARMS", "MMCKINFO"}) {
        EXPECT_TRUE(run.hasLine("Type " + std::string(type))) << type;
        EXPECT_FALSE(packedLeftOut(run, type)) << type;
    }
    // 18 bytes packed, 20 as VBA lays it out.
    EXPECT_TRUE(packedLeftOut(run, "WAVEFORMATEX"));
}

// Every literal within the range of its type, as VBA reads it.
bool literalFits(const std::string& type, const std::string& value) {
    std::string v = value;
    const bool negative = !v.empty() && v[0] == '-';
    if (negative)
        v.erase(0, 1);
    const bool hex = v.rfind("&H", 0) == 0;
    if (hex)
        v.erase(0, 2);
    char suffix = 0;
    if (!v.empty() && (v.back() == '^' || v.back() == '&')) {
        suffix = v.back();
        v.pop_back();
    }
    if (v.empty() || v.find_first_not_of(hex ? "0123456789ABCDEF" : "0123456789") != std::string::npos)
        return false;
    const bool wide = type == "LongLong" || type == "LongPtr";
    if (suffix == '^' && !wide)
        return false;
    if (hex)
        return v.size() <= (suffix == '^' ? 16u : 8u) && !negative;
    // A decimal literal is its magnitude; the sign is an operator before it.
    const unsigned long long magnitude = std::stoull(v);
    return magnitude <= (suffix == '^' ? 9223372036854775807ull : 2147483647ull);
}

TEST(WindowsHeaders, EveryLiteralIsWithinItsTypesRange) {
    static const std::regex Const(R"(^Public Const \w+ As (\w+) = (.*)$)");
    for (const std::string& line : windowsRun().lines) {
        std::smatch m;
        if (!std::regex_match(line, m, Const))
            continue;
        const std::string type = m[1], value = m[2];
        if (type == "String" || type == "Double" || type == "Single")
            continue;
        EXPECT_TRUE(literalFits(type, value)) << line;
    }
}

TEST(WindowsHeaders, NoMemberIsNamedByAReservedWord) {
    for (const VbaRecord& r : windowsRun().declarations.records)
        for (const VbaMember& m : r.members)
            EXPECT_FALSE(VbaNames::isKeyword(m.name)) << r.name << "." << m.name;
}

TEST(WindowsHeaders, NoParameterIsNamedLikeItsFunction) {
    for (const VbaFunction& f : windowsRun().declarations.functions)
        for (const VbaParameter& p : f.parameters)
            EXPECT_NE(VbaNames::upper(p.name), VbaNames::upper(f.name)) << f.name;
}

} // namespace
