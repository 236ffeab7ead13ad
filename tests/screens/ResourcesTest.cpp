#include "look/Screen.h"
#include "messages/StringTable.h"
#include "platform/AppError.h"
#include "resources/Icons.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(StringTable, FixedTexts) {
    EXPECT_EQ(LoadResString(101), QStringLiteral("開発ﾁｰﾑ"));
    EXPECT_EQ(LoadResString(102), QStringLiteral("Vorquel"));
    EXPECT_EQ(LoadResString(105), QStringLiteral("Windows 95"));
    EXPECT_EQ(LoadResString(200), QStringLiteral("32"));
    const QString notice = LoadResString(103);
    EXPECT_FALSE(notice.trimmed().isEmpty());
    EXPECT_FALSE(notice.contains(QLatin1Char('\n')));
}

TEST(StringTable, EveryTipHasATitleAndABody) {
    const int count = LoadResString(200).toInt();
    for (int id = 201; id <= 200 + count; ++id) {
        const QString tip = LoadResString(id);
        const qsizetype p = tip.indexOf(QLatin1Char('\n'));
        ASSERT_GT(p, 0) << id << ": no title";
        EXPECT_FALSE(tip.mid(p + 1).trimmed().isEmpty()) << id << ": no body";
        EXPECT_FALSE(tip.contains(QLatin1Char('\r'))) << id;
        // Two tips break their body into two paragraphs.
        const bool twoParagraphs = id == 210 || id == 229;
        EXPECT_EQ(tip.count(QLatin1Char('\n')), twoParagraphs ? 2 : 1) << id;
    }
    try {
        LoadResString(200 + count + 1);
        ADD_FAILURE() << "a tip past the count";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, 326);
    }
}

TEST(Icons, BothSizesInTheSixteenColours) {
    QSet<QRgb> palette;
    for (int n = 0; n < 16; ++n)
        palette.insert(QBColor(n).rgb());
    for (int id : {501, 502}) {
        for (int size : {32, 16}) {
            const QImage image = LoadResPicture(id, size);
            ASSERT_EQ(image.size(), QSize(size, size)) << id;
            bool transparent = false;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const QRgb px = image.pixel(x, y);
                    if (qAlpha(px) == 0)
                        transparent = true;
                    else
                        EXPECT_TRUE(palette.contains(px | 0xFF000000u))
                            << id << "/" << size << " at " << x << "," << y;
                }
            EXPECT_TRUE(transparent) << id << "/" << size << " has no transparent corner";
        }
        EXPECT_EQ(LoadResIcon(id).availableSizes().size(), 2);
    }
    for (auto [id, size] : {std::pair{503, 32}, std::pair{501, 48}}) {
        try {
            LoadResPicture(id, size);
            ADD_FAILURE() << id << "/" << size;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 326);
        }
    }
}

} // namespace
