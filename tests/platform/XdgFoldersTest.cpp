#include "platform/XdgFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char* name;
    std::optional<QByteArray> value; // unset when nullopt
    std::optional<QByteArray> after; // what is left of it
    friend void PrintTo(const Case& c, std::ostream* os) {
        *os << c.name << "=" << c.value.value_or("(unset)").data();
    }
};

class XdgVariable : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet(GetParam().name))
            m_saved = qgetenv(GetParam().name);
    }
    void TearDown() override { m_saved ? qputenv(GetParam().name, *m_saved) : qunsetenv(GetParam().name); }

    std::optional<QByteArray> m_saved;
};

// Before, a relative XDG_CONFIG_HOME put the settings under the folder the
// program was started in, and a relative XDG_CACHE_HOME turned the
// one-window lock off; a relative XDG_DATA_HOME alone was ignored.
TEST_P(XdgVariable, RelativeFoldersAreIgnoredAndAbsoluteOnesKept) {
    const Case& c = GetParam();
    c.value ? qputenv(c.name, *c.value) : qunsetenv(c.name);
    XdgFolders::ignoreRelative();
    EXPECT_EQ(qEnvironmentVariableIsSet(c.name), c.after.has_value());
    if (c.after)
        EXPECT_EQ(qgetenv(c.name), *c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, XdgVariable,
    ::testing::Values(
        Case{"XDG_CONFIG_HOME", "settings", std::nullopt},
        Case{"XDG_CONFIG_HOME", "./settings", std::nullopt},
        Case{"XDG_CONFIG_HOME", "/home/u/cfg", "/home/u/cfg"}, Case{"XDG_CACHE_HOME", "cache", std::nullopt},
        Case{"XDG_CACHE_HOME", "~/.cache", std::nullopt}, Case{"XDG_DATA_HOME", "data", std::nullopt},
        Case{"XDG_STATE_HOME", "state", std::nullopt}, Case{"XDG_RUNTIME_DIR", "run", std::nullopt},
        Case{"XDG_RUNTIME_DIR", "/run/user/1", "/run/user/1"},
        Case{"XDG_CONFIG_DIRS", "sys:/etc/xdg:other", "/etc/xdg"},
        Case{"XDG_CONFIG_DIRS", "sys:other", std::nullopt},
        Case{"XDG_DATA_DIRS", "/usr/local/share:/usr/share", "/usr/local/share:/usr/share"},
        Case{"XDG_DATA_DIRS", "share:/usr/share", "/usr/share"},
        Case{"XDG_CONFIG_HOME", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(info.index); });

// What Qt then makes of them: the default folder, never one under the
// current folder.
TEST(XdgFolders, QtFallsBackToTheDefaultFolders) {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME"), cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CONFIG_HOME", "relative-config");
    qputenv("XDG_CACHE_HOME", "relative-cache");
    XdgFolders::ignoreRelative();
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
              QDir::homePath() + QStringLiteral("/.config"));
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
              QDir::homePath() + QStringLiteral("/.cache"));
    config.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
    cache.isEmpty() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", cache);
}

} // namespace
