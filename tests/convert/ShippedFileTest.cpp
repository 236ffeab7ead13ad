#include "convert/ShippedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Layout {
    const char* label;
    bool shareFolder;
    bool file;
    bool found;
    friend void PrintTo(const Layout& l, std::ostream* os) { *os << l.label; }
};

class ShippedFolder : public ::testing::TestWithParam<Layout> {};

// bin/ and share/vorquel/ side by side, as the build tree, an install tree
// and the package all have them.
TEST_P(ShippedFolder, IsFoundBesideTheBinFolderOnlyWithItsFile) {
    const Layout& l = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
    const QString share = root.filePath(QStringLiteral("share/vorquel"));
    if (l.shareFolder) {
        ASSERT_TRUE(QDir().mkpath(share));
    }
    if (l.file) {
        QFile f(share + QStringLiteral("/declarations.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ShippedFile::folderFor(root.filePath(QStringLiteral("bin"))), l.found ? share : QString());
}

INSTANTIATE_TEST_SUITE_P(Trees, ShippedFolder,
                         ::testing::Values(Layout{"WithTheFile", true, true, true},
                                           Layout{"EmptyShareFolder", true, false, false},
                                           Layout{"NoShareFolder", false, false, false}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
