// Reading the import libraries and choosing among DLLs.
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

TEST(ImportLibrary, ANonArchiveGivesNothing) {
    ImportTable table;
    ImportLibrary::read(std::string(DECLGEN_FIXTURES) + "/typemap.h", table);
    EXPECT_TRUE(table.empty());
}

} // namespace
