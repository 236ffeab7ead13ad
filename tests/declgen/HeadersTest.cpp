// Reading the headers' release numbers and correcting their text.
#include "Corrections.h"
#include "Headers.h"

#include <gtest/gtest.h>

namespace {

TEST(NewestVersion, IsTheHighestReleaseValueNotTheSelectedOne) {
    const TargetVersion v = newestVersion("#define NTDDI_VERSION 0x0A000000\n"
                                          "#define NTDDI_WIN10 0x0A000000\n"
                                          "#define NTDDI_WIN10_CO 0x0A00000B\n"
                                          "#define NTDDI_WIN10_19H1 0x0A000007\n"
                                          "#define NTDDI_WIN7 0x06010000\n");
    EXPECT_EQ(v.name, "NTDDI_WIN10_CO");
    EXPECT_EQ(v.value, 0x0A00000Bul);
    EXPECT_EQ(versionDefines(v), (std::vector<std::string>{"-DNTDDI_VERSION=0x0A00000B",
                                                           "-D_WIN32_WINNT=0x0A00", "-DWINVER=0x0A00"}));
    EXPECT_TRUE(newestVersion("#define WINVER 0x0A00\n").name.empty());
}

TEST(NewestVersion, OfTheInstalledHeaders) {
    EXPECT_GE(newestVersionIn(DECLGEN_MINGW_INCLUDE).value, 0x0A00000Bul);
    EXPECT_THROW(newestVersionIn(DECLGEN_FIXTURES), std::runtime_error);
}

struct Replacement {
    const char* label;
    const char* text;
    const char* written;
    const char* result; // empty: refused
    friend void PrintTo(const Replacement& r, std::ostream* os) { *os << r.label; }
};

class ReplaceOnce : public ::testing::TestWithParam<Replacement> {};

TEST_P(ReplaceOnce, ChangesOnlyTheOnePlace) {
    std::string text = GetParam().text;
    const bool done = replaceOnce(text, GetParam().written, "X");
    EXPECT_EQ(done ? text : std::string(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReplaceOnce,
                         ::testing::Values(Replacement{"WhiteSpaceAside", "a {\n\tDWORD  x :30;\n} b",
                                                       "DWORD x :30; }", "a {\n\tX b"},
                                           Replacement{"NotFound", "DWORD x :29;", "DWORD x :30;", ""},
                                           Replacement{"FoundTwice", "int a; int a;", "int a;", ""}),
                         [](const ::testing::TestParamInfo<Replacement>& info) {
                             return std::string(info.param.label);
                         });

TEST(Corrections, EveryOneStillMatchesTheInstalledHeaders) {
    // A header that changed gives a clear message instead of a silent miss.
    EXPECT_NO_THROW(correctedHeaders(DECLGEN_MINGW_INCLUDE, corrections()));
    const std::vector<Correction> stale{{"winnt.h", "gone", "no such text in winnt.h", "x"}};
    EXPECT_THROW(correctedHeaders(DECLGEN_MINGW_INCLUDE, stale), std::runtime_error);
}

} // namespace
