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

TEST_P(ShippedFolder, IsTheDataFolderOnlyWithItsFile) {
    const Layout& l = GetParam();
    QTemporaryDir root;
    const QString share = root.filePath(QStringLiteral("share/vorquel"));
    if (l.shareFolder) {
        ASSERT_TRUE(QDir().mkpath(share));
    }
    if (l.file) {
        QFile f(share + QStringLiteral("/declarations.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ShippedFile::folderIn(share), l.found ? share : QString());
}

INSTANTIATE_TEST_SUITE_P(Trees, ShippedFolder,
                         ::testing::Values(Layout{"WithTheFile", true, true, true},
                                           Layout{"EmptyFolder", true, false, false},
                                           Layout{"NoFolder", false, false, false}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
