/*
 * Tests the painting layer and its helpers under a test GUI application: rounding and integer
 * division with their error numbers, text to Boolean conversion, the sixteen-colour palette, twip
 * to pixel scaling and font face mapping. It also tests a per-widget Canvas that keeps an image
 * and a current position in twips, the closing-up of half-width voiced marks in text layout, and
 * per-application settings. Canvas tests build a widget, fetch its canvas and set colours and font
 * before drawing, then read pixels back from canvas->image(). inked() reduces such an image to the
 * box of painted pixels.
 */
#include "support/GuiTestApp.h"

#include "look/Canvas.h"
#include "look/Fonts.h"
#include "look/Screen.h"
#include "look/VoicedMarks.h"
#include "platform/AppError.h"
#include "platform/Conversion.h"
#include "platform/UserSettings.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

struct RoundCase {
    double value;
    std::int32_t expected;
};

class RoundToInt : public ::testing::TestWithParam<RoundCase> {};

// Exact halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, while other fractions go to the
// nearest integer, 0.51 to 1 and -0.6 to -1.
TEST_P(RoundToInt, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(Conversion::roundToInt(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundToInt,
                         ::testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-2.5, -2},
                                           RoundCase{-3.5, -4}, RoundCase{4417.5, 4418}, RoundCase{0.49, 0},
                                           RoundCase{0.51, 1}, RoundCase{-0.6, -1},
                                           RoundCase{2147483647.4, 2147483647}));

TEST(Conversion, RoundingOutOfRangeIsOverflow) {
    // Each value rounds past the int32 range: 2147483647.5 goes to the even 2147483648 and
    // -2147483648.6 to -2147483649, while 1e300 is far beyond. Each must throw AppError with
    // number 6.
    for (double v : {2147483647.5, -2147483648.6, 1e300}) {
        try {
            Conversion::roundToInt(v);
            ADD_FAILURE() << v << " did not overflow";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 6) << v;
        }
    }
}

TEST(Conversion, IntegerDivisionRoundsOperandsThenTruncates) {
    struct Case {
        double a, b;
        std::int32_t q;
    };
    // Operands are rounded first, then the quotient is truncated toward zero: 7.5 / 2 becomes 8 /
    // 2 = 4, -7 / 2 = -3.5 gives -3, and 9 / 2.5 becomes 9 / 2 = 4.5, giving 4.
    for (const Case& c : {Case{10, 15, 0}, Case{50, 15, 3}, Case{50, 12, 4}, Case{2990, 15, 199},
                          Case{7.5, 2, 4}, Case{-7, 2, -3}, Case{9, 2.5, 4}})
        EXPECT_EQ(Conversion::integerDivide(c.a, c.b), c.q) << c.a << " / " << c.b;
    try {
        // 0.4 rounds to a divisor of 0, which throws number 11 rather than dividing.
        Conversion::integerDivide(10, 0.4);
        ADD_FAILURE() << "a divisor that rounds to 0 divided";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, 11);
    }
}

TEST(Conversion, TextToBoolean) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    };
    // Case and surrounding spaces are ignored for True and False, and numeric text is true unless
    // it is 0; empty text and other words give no value.
    for (const Case& c : {Case{"True", true}, Case{"FALSE", false}, Case{"true", true},
                          Case{" False ", false}, Case{"0", false}, Case{"-1", true}, Case{"2.5", true},
                          Case{"", std::nullopt}, Case{"Yes", std::nullopt}, Case{"Truee", std::nullopt}})
        EXPECT_EQ(Conversion::textToBoolean(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(Conversion::booleanToText(true), QStringLiteral("True"));
    EXPECT_EQ(Conversion::booleanToText(false), QStringLiteral("False"));
    try {
        Conversion::toBoolean(QStringLiteral("maybe"));
        ADD_FAILURE() << "a non-Boolean text converted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, 13);
    }
}

TEST(Palette, NumbersGiveTheClassicColours) {
    EXPECT_EQ(QBColor(0), QColor(0, 0, 0));
    EXPECT_EQ(QBColor(1), QColor(0, 0, 128));
    EXPECT_EQ(QBColor(6), QColor(128, 128, 0));
    EXPECT_EQ(QBColor(8), QColor(128, 128, 128));
    EXPECT_EQ(QBColor(9), QColor(0, 0, 255));
    EXPECT_EQ(QBColor(14), QColor(255, 255, 0));
    EXPECT_EQ(QBColor(15), QColor(255, 255, 255));
    // Only 0 to 15 are colours; one step outside either end throws number 5.
    for (int bad : {-1, 16}) {
        try {
            QBColor(bad);
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, 5);
        }
    }
}

TEST(Screen, TwipsPerPixelFollowsTheLogicalDpi) {
    // The offscreen platform reports 96 DPI.
    EXPECT_FLOAT_EQ(Screen::twipsPerPixelX(), 15.0f);
    EXPECT_FLOAT_EQ(Screen::twipsPerPixelY(), 15.0f);
    // A set value overrides the DPI. At 12 twips a pixel, 4300 twips are 358.33 pixels, rounded to
    // 358, and 30 twips are exactly 2.5, rounded to the even 2.
    Screen::setTwipsPerPixel(12, 12);
    EXPECT_EQ(Screen::toPixelsX(4300), 358); // 358.33
    EXPECT_EQ(Screen::toPixelsY(30), 2);     // 2.5 goes to even
    // Setting 0 goes back to the DPI's 15, so 4300 / 15 = 286.67 rounds to 287.
    Screen::setTwipsPerPixel(0, 0);
    EXPECT_EQ(Screen::toPixelsX(4300), 287); // 286.67
}

TEST(Fonts, NamesMapToInstalledFaces) {
    struct Case {
        const char* name;
        const char* family;
    };
    for (const Case& c : {Case{"ＭＳ Ｐ明朝", "IPAPMincho"}, Case{"ＭＳ Ｐゴシック", "IPAPGothic"},
                          Case{"Times New Roman", "Liberation Serif"}, Case{"Arial", "Liberation Sans"}}) {
        const QFont f = Fonts::font(QString::fromUtf8(c.name), 12, true);
        // QFontInfo reports the face actually chosen, so this checks the installed substitute, not
        // just the requested family name.
        EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(c.family)) << c.name;
        EXPECT_EQ(f.pixelSize(), 16) << c.name; // 12 pt at 96 DPI
        EXPECT_TRUE(f.bold());
    }
}

// The rectangle of pixels that differ from the background.
QRect inked(const QImage& image, const QColor& background) {
    // Starts null; uniting a null rectangle with a pixel gives that pixel, so an image with no
    // differing pixel returns an empty rectangle.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(Canvas, PrintPlacesTextAtTheCurrentPositionAndEndsTheLine) {
    QWidget form;
    form.resize(300, 120);
    Canvas* canvas = Canvas::of(&form);
    // Canvas::of hands back the same object for a widget on each call, so settings made through
    // one pointer hold for the next.
    ASSERT_EQ(Canvas::of(&form), canvas) << "one canvas per widget";
    canvas->setBackColor(QColor(192, 192, 192));
    canvas->setFontName(QStringLiteral("Arial"));
    canvas->setFontSize(20);
    canvas->setFontBold(true);
    canvas->setForeColor(QBColor(0));
    // 1200 and 600 twips at 15 twips a pixel are the 80 and 40 pixels checked below.
    canvas->setCurrentX(1200);
    canvas->setCurrentY(600);
    canvas->print(QStringLiteral("Hj"));

    const QRect ink = inked(canvas->image(), QColor(192, 192, 192));
    ASSERT_FALSE(ink.isEmpty());
    // The text's cell starts at (80, 40); the glyphs sit a little inside it.
    EXPECT_GE(ink.left(), 80);
    EXPECT_LE(ink.left(), 84);
    EXPECT_GE(ink.top(), 40);
    EXPECT_LE(ink.top(), 48);
    // print ends the line: X goes back to the left edge and Y moves down by more than 90 percent
    // of a 20-point line, 20 * 20 = 400 twips.
    EXPECT_EQ(canvas->currentX(), 0);
    EXPECT_GT(canvas->currentY(), 600 + 20 * 20 * 0.9);
    // The scale is the widget's size in twips: 300 * 15 = 4500 and 120 * 15 = 1800.
    EXPECT_EQ(canvas->scaleWidth(), 4500);
    EXPECT_EQ(canvas->scaleHeight(), 1800);

    canvas->cls();
    EXPECT_TRUE(inked(canvas->image(), QColor(192, 192, 192)).isEmpty());
    EXPECT_EQ(canvas->currentY(), 0);
}

// Emboldened Japanese at 9 points filled up into blots when drawn with hard
// edges; its edges are now smoothed: colours between face and background.
TEST(Canvas, PaintedTextIsSmoothed) {
    QWidget form;
    form.resize(200, 40);
    Canvas* canvas = Canvas::of(&form);
    canvas->setBackColor(QColor(192, 192, 192));
    canvas->setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    canvas->setFontSize(9);
    canvas->setFontBold(true);
    canvas->setForeColor(QBColor(1));
    canvas->print(QStringLiteral("定義"));
    // Every distinct pixel colour is collected. Hard-edged text leaves little besides face and
    // background, so more than four colours shows blended edge pixels.
    QSet<QRgb> colours;
    const QImage& image = canvas->image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours << image.pixel(x, y);
    EXPECT_GT(colours.size(), 4) << "only face and background: drawn without smoothing";
}

TEST(Canvas, PaintPictureStretchesToATwipSize) {
    QWidget form;
    form.resize(200, 200);
    Canvas* canvas = Canvas::of(&form);
    canvas->setBackColor(Qt::white);
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // 64 * 15 twips is 64 pixels, twice the icon's size, so the picture is stretched.
    canvas->paintPicture(icon, 200, 650, 64 * 15, 64 * 15);
    EXPECT_EQ(inked(canvas->image(), Qt::white), QRect(13, 43, 64, 64)); // 200/15 = 13.3, 650/15 = 43.3
    canvas->cls();
    // With no size given, the picture keeps its own 32 by 32 pixels, placed at 80 / 15 = 5.33,
    // rounded to 5.
    canvas->paintPicture(icon, 80, 0);
    EXPECT_EQ(inked(canvas->image(), Qt::white), QRect(5, 0, 32, 32));
}

TEST(Canvas, ImageSurvivesGrowingTheWidget) {
    QWidget form;
    form.resize(50, 50);
    Canvas* canvas = Canvas::of(&form);
    canvas->setBackColor(Qt::white);
    // In pixels this is a line at y = 150 / 15 = 10, from x = 0 toward x = 600 / 15 = 40.
    canvas->line(0, 150, 600, 150, Qt::black);
    // Growing the widget after drawing must keep the line and give the new area the back colour,
    // as checked at (90, 70).
    form.resize(100, 80);
    const QImage& image = canvas->image();
    EXPECT_EQ(image.size(), QSize(100, 80));
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(39, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(40, 10), QColor(Qt::white)) << "the end point is left out";
    EXPECT_EQ(image.pixelColor(90, 70), QColor(Qt::white));
    // Drawn the other way, the end point is left out all the same.
    canvas->line(600, 300, 0, 300, Qt::black);
    EXPECT_EQ(canvas->image().pixelColor(0, 20), QColor(Qt::white));
    EXPECT_EQ(canvas->image().pixelColor(1, 20), QColor(Qt::black));
    EXPECT_EQ(canvas->image().pixelColor(40, 20), QColor(Qt::black));
}

struct MarkCase {
    const char* face;
    double points;
    bool bold;
    const char* text;
};

class VoicedMarkGaps : public ::testing::TestWithParam<MarkCase> {
protected:
    struct Spacing {
        qreal before; // from the letter's ink to the mark's
        qreal after;  // from the mark's ink to where the next character starts
    };
    // Lays text out on a single line, with the closing formats when closed is true. For each
    // voiced mark it measures the ink gap back to the letter before it and the distance from its
    // ink to the next glyph's pen position.
    static QList<Spacing> spacings(const QString& text, const QFont& font, bool closed) {
        QTextLayout layout(text, font);
        if (closed)
            layout.setFormats(VoicedMarks::closingFormats(text, font));
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QList<Spacing> out;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            const auto ink = [&](qsizetype i) {
                return run.rawFont().boundingRect(glyphs[i]).translated(at[i]);
            };
            // Starts at 1 because a mark needs a letter before it; text and glyph indexes are
            // taken in step and bounded by both sizes.
            for (qsizetype i = 1; i < text.size() && i < glyphs.size(); ++i)
                if (VoicedMarks::isMark(text[i])) {
                    // The last glyph has no next position, so the line's natural width marks where
                    // further text would begin.
                    const qreal next = i + 1 < glyphs.size() ? at[i + 1].x() : line.naturalTextWidth();
                    out << Spacing{ink(i).left() - ink(i - 1).right(), next - ink(i).right()};
                }
        }
        return out;
    }
};

// The faces give each mark a half-width cell of its own, its ink at the
// left: a blank as wide as a narrow letter opens after it, the pair reads as
// two characters. Closed up, the mark meets its letter and the text goes on
// right after it.
TEST_P(VoicedMarkGaps, TheMarkSitsAgainstItsLetter) {
    const MarkCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QFont font = Fonts::font(QString::fromUtf8(c.face), c.points, c.bold);
    const QList<Spacing> before = spacings(text, font, false);
    const QList<Spacing> after = spacings(text, font, true);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Without closing, each mark is followed by at least 2 pixels of blank. Closing must shave
        // at least 1 pixel off that and bring the mark's ink within 1 pixel of its letter's.
        EXPECT_GE(before[i].after, 2) << c.text << " mark " << i;
        EXPECT_LE(after[i].after, before[i].after - 1) << c.text << " mark " << i;
        EXPECT_NEAR(after[i].before, 0, 1) << c.text << " mark " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, VoicedMarkGaps,
                         ::testing::Values(MarkCase{"ＭＳ Ｐゴシック", 9, false, "ﾄﾞﾗｯｸﾞ"},
                                           MarkCase{"ＭＳ Ｐゴシック", 9, false, "起動時にﾜﾝﾎﾟｲﾝﾄを表示"},
                                           MarkCase{"ＭＳ Ｐ明朝", 12, true, "ﾊﾞｰｼﾞｮﾝ"},
                                           MarkCase{"ＭＳ Ｐ明朝", 12, true, "ﾘｽﾄﾎﾞｯｸｽ"}));

TEST(VoicedMarks, OnlyMarksAfterAHalfWidthLetterAreClosedUp) {
    const QFont font = Fonts::font(QStringLiteral("ＭＳ Ｐゴシック"), 9, false);
    // In each of these the mark follows a full-width letter, a space or nothing, or there is no
    // mark at all, so no formats are made.
    for (const char* text : {"Vorquel", "定義ﾌｧｲﾙ", "ﾞ", "A ﾞ", "ドﾞ", ""})
        EXPECT_TRUE(VoicedMarks::closingFormats(QString::fromUtf8(text), font).isEmpty()) << text;
    EXPECT_FALSE(VoicedMarks::closingFormats(QStringLiteral("ﾄﾞ"), font).isEmpty());
}

TEST(UserSettings, RoundTripPerApplication) {
    // The returned object is held for the whole test so that its settings location stays in force
    // until the end.
    auto dir = GuiTestApp::isolateSettings();
    const QString app = QStringLiteral("VorquelSettingsTest");
    EXPECT_EQ(UserSettings::getSetting(app, "Advice", "Display"), QString());
    // A missing key gives the default passed, or an empty string when none is passed; a value
    // saved for one application is not seen under another.
    EXPECT_EQ(UserSettings::getSetting(app, "Advice", "Display", "x"), QStringLiteral("x"));
    UserSettings::saveSetting(app, "Advice", "Display", "False");
    EXPECT_EQ(UserSettings::getSetting(app, "Advice", "Display"), QStringLiteral("False"));
    EXPECT_EQ(UserSettings::getSetting(QStringLiteral("Other"), "Advice", "Display"), QString());
}

} // namespace
