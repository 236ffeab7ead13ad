// Reading the import libraries and choosing among DLLs.
#include "Helpers.h"
#include "ImportLibrary.h"

#include <gtest/gtest.h>

namespace {

struct Choice {
    const char* label;
    std::vector<ImportEntry> entries;
    const char* lib; // empty: none may be chosen
    friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.label; }
};

class Precedence : public ::testing::TestWithParam<Choice> {};

TEST_P(Precedence, ChoosesTheDll) {
    const ImportEntry* e = ImportLibrary::choose(GetParam().entries);
    EXPECT_EQ(e ? ImportLibrary::libName(e->dll) : std::string(), GetParam().lib);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Precedence,
    ::testing::Values(Choice{"Ws2BeforeWsock", {{"WSOCK32.dll", "send"}, {"WS2_32.dll", "send"}}, "ws2_32"},
                      Choice{"Kernel32BeforeApiSetAndKernelBase",
                             {{"api-ms-win-core-processthreads-l1-1-0.dll", "CreateProcessA"},
                              {"KERNELBASE.dll", "CreateProcessA"},
                              {"KERNEL32.dll", "CreateProcessA"}},
                             "kernel32"},
                      Choice{"UnlistedInNameOrder", {{"zzz.dll", "f"}, {"aaa.dll", "f"}}, "aaa"},
                      Choice{"ListedBeforeUnlisted", {{"aaa.dll", "f"}, {"ntdll.dll", "f"}}, "ntdll"},
                      Choice{"RunTimeOnly", {{"msvcrt.dll", "printf"}, {"ucrtbase.dll", "printf"}}, ""},
                      Choice{"ApiSetOnly", {{"api-ms-win-core-file-l1-1-0.dll", "f"}}, ""},
                      Choice{"ThreadsLibraryAndDriversAreNotTheApi",
                             {{"libwinpthread-1.dll", "f"}, {"HIDPARSE.SYS", "g"}},
                             ""},
                      Choice{"SmartCardsFromWinscardNotTheRedirector",
                             {{"SCREDIR.dll", "SCardEstablishContext"},
                              {"WinSCard.dll", "SCardEstablishContext"}},
                             "winscard"},
                      Choice{"DriverKeepsItsExtension", {{"WINSPOOL.DRV", "OpenPrinterA"}}, "winspool.drv"}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.label); });

// One row per way of finding the documented DLL, and its fall-backs.
struct Documented {
    const char* label;
    std::vector<ImportEntry> entries;
    const char* macro;
    const char* header;
    const char* lib;
    friend void PrintTo(const Documented& d, std::ostream* os) { *os << d.label; }
};

class DocumentedDll : public ::testing::TestWithParam<Documented> {};

TEST_P(DocumentedDll, IsChosen) {
    const Documented& d = GetParam();
    const ImportEntry* e = ImportLibrary::chooseDocumented(d.entries, d.macro, d.header);
    EXPECT_EQ(e ? ImportLibrary::libName(e->dll) : std::string(), d.lib);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DocumentedDll,
    ::testing::Values(Documented{"ImportMacroNamesIt",
                                 {{"KERNEL32.dll", "CreateProcessAsUserW"},
                                  {"ADVAPI32.dll", "CreateProcessAsUserW"}},
                                 "WINADVAPI",
                                 "processthreadsapi.h",
                                 "advapi32"},
                      Documented{"MacroBeforeHeader",
                                 {{"ole32.dll", "GetErrorInfo"}, {"OLEAUT32.dll", "GetErrorInfo"}},
                                 "WINOLEAUTAPI",
                                 "oleauto.h",
                                 "oleaut32"},
                      Documented{"HeaderNamesIt",
                                 {{"GDI32.dll", "ScriptShape"}, {"USP10.dll", "ScriptShape"}},
                                 "",
                                 "usp10.h",
                                 "usp10"},
                      Documented{"HeaderInAFolder",
                                 {{"kernel32.dll", "glBegin"}, {"OPENGL32.dll", "glBegin"}},
                                 "",
                                 "GL/gl.h",
                                 "opengl32"},
                      Documented{"ShlwapiNotShell32",
                                 {{"SHELL32.dll", "StrCmpNIA"}, {"SHLWAPI.dll", "StrCmpNIA"}},
                                 "LWSTDAPI_",
                                 "shlwapi.h",
                                 "shlwapi"},
                      Documented{"DocumentedDllThatDoesNotExportItFallsBack",
                                 {{"KERNEL32.dll", "K32EnumProcesses"}},
                                 "",
                                 "psapi.h",
                                 "kernel32"},
                      Documented{"NeitherFallsBackToPrecedence",
                                 {{"SETUPAPI.dll", "CM_Locate_DevNodeA"}, {"zzz.dll", "CM_Locate_DevNodeA"}},
                                 "DECLSPEC_IMPORT",
                                 "unknown.h",
                                 "setupapi"},
                      Documented{"RunTimeNeverChosen", {{"msvcrt.dll", "f"}}, "WINBASEAPI", "winbase.h", ""}),
    [](const ::testing::TestParamInfo<Documented>& info) { return std::string(info.param.label); });

// Every hand-declared line names an export that its DLL's import library lists.
class HandDeclared : public ::testing::TestWithParam<Helper> {};

TEST_P(HandDeclared, IsExportedByItsDll) {
    static const ImportTable imports = ImportLibrary::readFolder(DECLGEN_MINGW_LIB);
    EXPECT_TRUE(helperIsExported(GetParam(), imports)) << GetParam().dll << " " << GetParam().exportName;
}

INSTANTIATE_TEST_SUITE_P(Helpers, HandDeclared, ::testing::ValuesIn(helpers()),
                         [](const ::testing::TestParamInfo<Helper>& info) {
                             return std::string(info.param.name);
                         });

TEST(HandDeclared, AnExportNoLibraryListsIsNotOffered) {
    ImportTable imports;
    imports["RtlMoveMemory"].push_back({"NTDLL.dll", "RtlMoveMemory"});
    EXPECT_FALSE(helperIsExported(helpers().front(), imports));
}

TEST(ImportLibrary, ReadsTheDllAndExportedNameOfEachFunction) {
    ImportTable table;
    ImportLibrary::read(std::string(DECLGEN_MINGW_LIB) + "/libuser32.a", table);
    ImportLibrary::read(std::string(DECLGEN_MINGW_LIB) + "/libcomdlg32.a", table);
    ASSERT_EQ(table.count("GetWindowRect"), 1u);
    EXPECT_EQ(ImportLibrary::libName(table["GetWindowRect"].front().dll), "user32");
    EXPECT_EQ(table["GetWindowRect"].front().exportName, "GetWindowRect");
    ASSERT_EQ(table.count("GetOpenFileNameA"), 1u);
    EXPECT_EQ(ImportLibrary::libName(table["GetOpenFileNameA"].front().dll), "comdlg32");
    EXPECT_GT(table.size(), 900u);
}

TEST(ImportLibrary, The32BitLibrariesGiveTheStackBytesOfEachStdcallExport) {
    ImportTable table;
    ImportLibrary::read(std::string(DECLGEN_MINGW_X86_LIB) + "/libuser32.a", table, true);
    ASSERT_EQ(table.count("GetWindowRect"), 1u);
    EXPECT_EQ(table["GetWindowRect"].front().exportName, "GetWindowRect");
    EXPECT_EQ(table["GetWindowRect"].front().stackBytes, 8);
    // A macro there, not an export.
    EXPECT_EQ(table.count("GetWindowLongPtrA"), 0u);
    // __cdecl: no @N.
    ASSERT_EQ(table.count("wsprintfA"), 1u);
    EXPECT_EQ(table["wsprintfA"].front().stackBytes, -1);
}

struct Decorated {
    const char* symbol;
    bool read;
    const char* cName;
    int stackBytes;
    friend void PrintTo(const Decorated& d, std::ostream* os) { *os << d.symbol; }
};

class Undecorate : public ::testing::TestWithParam<Decorated> {};

TEST_P(Undecorate, GivesTheCNameAndTheStackBytes) {
    std::string cName;
    int bytes = 0;
    EXPECT_EQ(ImportLibrary::undecorate(GetParam().symbol, cName, bytes), GetParam().read);
    if (GetParam().read) {
        EXPECT_EQ(cName, GetParam().cName);
        EXPECT_EQ(bytes, GetParam().stackBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, Undecorate,
                         ::testing::Values(Decorated{"_GetWindowRect@8", true, "GetWindowRect", 8},
                                           Decorated{"_GetTickCount@0", true, "GetTickCount", 0},
                                           Decorated{"_wsprintfA", true, "wsprintfA", -1},
                                           Decorated{"__lopen@8", true, "_lopen", 8},
                                           Decorated{"_name@x", true, "name@x", -1},
                                           Decorated{"@FastCall@8", false, "", 0},
                                           Decorated{"_", false, "", 0}));

TEST(ImportLibrary, ANonArchiveGivesNothing) {
    ImportTable table;
    ImportLibrary::read(std::string(DECLGEN_FIXTURES) + "/typemap.h", table);
    EXPECT_TRUE(table.empty());
}

} // namespace
