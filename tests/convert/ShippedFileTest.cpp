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

struct FirstLine {
    const char* label;
    QByteArray text;
    bool shipped;
    friend void PrintTo(const FirstLine& f, std::ostream* os) { *os << f.label; }
};

class ShippedHeader : public ::testing::TestWithParam<FirstLine> {};

TEST_P(ShippedHeader, IsKnownByTheWholeFirstLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().text);
    f.close();
    EXPECT_EQ(ShippedFile::startsAsShipped(path), GetParam().shipped);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShippedHeader,
    ::testing::Values(
        FirstLine{"Header", QByteArray(ShippedFile::HeaderFirstLine) + "\r\n' more\r\n", true},
        FirstLine{"HeaderAfterBom", "\xEF\xBB\xBF" + QByteArray(ShippedFile::HeaderFirstLine) + "\n", true},
        FirstLine{"HeaderOnTheSecondLine", "\r\n" + QByteArray(ShippedFile::HeaderFirstLine), false},
        FirstLine{"LongerFirstLine", QByteArray(ShippedFile::HeaderFirstLine) + " and more\r\n", false},
        FirstLine{"Empty", QByteArray(), false}),
    [](const ::testing::TestParamInfo<FirstLine>& info) { return std::string(info.param.label); });

} // namespace
