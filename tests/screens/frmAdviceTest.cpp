#include "support/GuiTestApp.h"
#include "support/TestSupport.h"

#include "look/Canvas.h"
#include "look/Screen.h"
#include "messages/StringTable.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"
#include "platform/Random.h"
#include "platform/UserSettings.h"
#include "screens/frmAdvice.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

class TipsDialog : public TestSupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        m_settings = GuiTestApp::isolateSettings();
        Screen::setWorkAreaSource([] { return PixelRect{0, 0, 1024, 738}; });
    }
    void TearDown() override {
        frmAdvice::release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Random::setSource(nullptr);
        Screen::setWorkAreaSource(nullptr);
        m_settings.reset();
        ProgramFixture::TearDown();
    }

    static QString stored() { return UserSettings::getSetting("Vorquel", "Advice", "Display", "<none>"); }
    static void store(const QString& text) {
        UserSettings::saveSetting("Vorquel", "Advice", "Display", text);
    }

    // Opens the dialog and runs `whileShown` once it is up; the dialog must
    // then be closed by `whileShown`. Returns whether it showed at all.
    bool open(bool start, const std::function<void(frmAdvice&)>& whileShown) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (!frmAdvice::isLoaded() || !frmAdvice::instance().isVisible())
                return;
            shown = true;
            whileShown(frmAdvice::instance());
        });
        frmAdvice::instance().OpenScreen(start);
        // Nothing of the dialog stays behind.
        EXPECT_FALSE(frmAdvice::isLoaded());
        return shown;
    }

    // Random numbers from a list, so a test knows which tips come.
    static void nextNumbers(std::deque<float> numbers) {
        Random::setSource([numbers]() mutable {
            const float r = numbers.front();
            if (numbers.size() > 1)
                numbers.pop_front();
            return r;
        });
    }

private:
    std::unique_ptr<QTemporaryDir> m_settings;
};

struct SettingCase {
    const char* stored; // nullptr: nothing stored
    bool start;
    bool shows;
    bool ticked;
    const char* storedBeforeShowing;
};

class TipsSetting : public TipsDialog, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(TipsSetting, DecidesWhetherTheDialogShowsAndTicksTheBox) {
    const SettingCase& c = GetParam();
    if (c.stored)
        store(QString::fromUtf8(c.stored));
    QString seen;
    bool ticked = false;
    bool modal = false;
    int pointer = -1;
    const bool shown = open(c.start, [&](frmAdvice& d) {
        seen = stored();
        ticked = d.chk0010->isChecked();
        modal = d.isModal();
        pointer = MousePointer::get();
        d.close(); // the close box: nothing written
    });
    EXPECT_EQ(shown, c.shows);
    if (shown) {
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(seen, QString::fromUtf8(c.storedBeforeShowing));
        EXPECT_TRUE(modal);
        EXPECT_EQ(pointer, MousePointer::Default);
    }
    EXPECT_EQ(stored(), QString::fromUtf8(c.storedBeforeShowing));
    EXPECT_TRUE(boxes().boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stored, TipsSetting,
    ::testing::Values(SettingCase{nullptr, true, true, true, "True"}, // first run: ticked and written
                      SettingCase{"", true, true, true, "True"},      // an empty text counts as none
                      SettingCase{"True", true, true, true, "True"},
                      SettingCase{"False", true, false, false, "False"},
                      SettingCase{"False", false, true, false, "False"}, // the menu always shows it
                      SettingCase{"0", true, false, false, "0"},
                      SettingCase{"tRUE", true, true, true, "tRUE"},
                      // Not a Boolean text: taken as no setting instead of ending the program.
                      SettingCase{"Perhaps", true, true, true, "True"}));

// Before, the start ended with a system-error report, at every start.
TEST_F(TipsDialog, ADamagedSettingsFileIsAFirstRunNotAnError) {
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vorquel", "Vorquel").fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(32, '\0'));
    }
    bool ticked = false;
    const bool shown = open(true, [&](frmAdvice& d) {
        ticked = d.chk0010->isChecked();
        d.close();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(stored(), QStringLiteral("True"));
    EXPECT_TRUE(boxes().boxes.empty());
}

// A folder in the settings file's place: before, a system-error report and
// the end of the program at every start.
TEST_F(TipsDialog, ASettingThatCannotBeSavedIsToldOnceAndTheProgramRunsOn) {
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vorquel", "Vorquel").fileName();
    ASSERT_TRUE(QDir().mkpath(file));
    for (int run = 0; run < 2; ++run) {
        bool ticked = false;
        const bool shown = open(true, [&](frmAdvice& d) {
            ticked = d.chk0010->isChecked();
            d.cmd0010[1]->click();
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(ticked);
    }
    ASSERT_EQ(boxes().boxes.size(), 1u);
    EXPECT_EQ(boxes().boxes[0].style, 64);
    EXPECT_TRUE(boxes().boxes[0].text.contains(file)) << boxes().boxes[0].text.toStdString();
    EXPECT_FALSE(boxes().boxes[0].text.contains(QStringLiteral("[Code]")));
}

TEST_F(TipsDialog, OnlyTheCloseButtonAndEscSave) {
    struct Case {
        const char* how;
        std::function<void(frmAdvice&)> close;
        const char* expected;
    };
    const Case cases[] = {
        {"button", [](frmAdvice& d) { d.cmd0010[1]->click(); }, "False"},
        {"Esc", [](frmAdvice& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "False"},
        {"close box", [](frmAdvice& d) { d.close(); }, "True"},
    };
    for (const Case& c : cases) {
        store(QStringLiteral("True"));
        const bool shown = open(false, [&](frmAdvice& d) {
            d.chk0010->setChecked(false);
            c.close(d);
        });
        EXPECT_TRUE(shown) << c.how;
        EXPECT_EQ(stored(), QString::fromUtf8(c.expected)) << c.how;
    }
}

TEST_F(TipsDialog, PicksCoverTheWholeTableAndShowTitleAndBody) {
    struct Case {
        float r;
        int id;
    };
    for (const Case& c : {Case{0.0f, 201}, Case{0.5f, 217}, Case{0.999999f, 232}, Case{9.0f / 32, 210}}) {
        nextNumbers({c.r});
        QString body;
        open(false, [&](frmAdvice& d) {
            body = d.lbl0010->text();
            d.close();
        });
        const QString tip = LoadResString(c.id);
        EXPECT_EQ(body, tip.mid(tip.indexOf(QLatin1Char('\n')) + 1)) << c.r;
    }
}

TEST_F(TipsDialog, TwoParagraphTipAndTheNextButton) {
    nextNumbers({9.0f / 32, 28.0f / 32}); // 210, then 229
    QStringList bodies;
    open(false, [&](frmAdvice& d) {
        bodies << d.lbl0010->text();
        d.cmd0010[0]->click();
        bodies << d.lbl0010->text();
        d.close();
    });
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[0].count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(LoadResString(229).endsWith(bodies[1]));
    EXPECT_EQ(bodies[1].count(QLatin1Char('\n')), 1);
}

// The rectangle of pixels of one colour.
QRect inked(const QImage& image, const std::function<bool(QColor)>& colour) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (colour(image.pixelColor(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(TipsDialog, TitleIsPaintedBlueOverABlackShadow) {
    nextNumbers({0.0f});
    QImage page, strip;
    open(false, [&](frmAdvice& d) {
        page = Canvas::of(d.pic0010[1])->image().copy();
        strip = Canvas::of(d.pic0010[0])->image().copy();
        d.close();
    });
    // Smoothed edges blend into the page: the colours are told apart by hue.
    const QRect blue = inked(page, [](QColor c) { return c.blue() > 160 && c.red() < 96 && c.green() < 96; });
    const QRect black = inked(page, [](QColor c) { return c.blue() < 64 && c.red() < 64 && c.green() < 64; });
    ASSERT_FALSE(blue.isEmpty());
    ASSERT_FALSE(black.isEmpty());
    // Blue at (30, 30) twips, 2 pixels; black at (50, 50), 3 pixels: one pixel down and right.
    EXPECT_NEAR(black.right(), blue.right() + 1, 1);
    EXPECT_NEAR(black.bottom(), blue.bottom() + 1, 1);
    EXPECT_GE(blue.left(), 2);
    EXPECT_LT(black.bottom(), 44) << "the title stays above the label at 660 twips";
    // The bulb sits at (80, 0) twips in the dark red strip, at its own size.
    const QRect bulb = inked(strip, [](QColor c) { return c == QColor(255, 255, 0); });
    EXPECT_GE(bulb.left(), 5);
    EXPECT_LE(bulb.right(), 5 + 31);
    EXPECT_LE(bulb.bottom(), 31);
    EXPECT_EQ(strip.pixelColor(0, 100), QColor(192, 0, 0));
}

TEST_F(TipsDialog, Layout) {
    std::optional<QRect> label, check, next, close;
    QSize client;
    open(false, [&](frmAdvice& d) {
        client = d.size();
        label = d.lbl0010->geometry();
        check = d.chk0010->geometry();
        next = d.cmd0010[0]->geometry();
        close = d.cmd0010[1]->geometry();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));
        EXPECT_EQ(d.cmd0010[0]->text(), QStringLiteral("次を表示(&N)"));
        EXPECT_EQ(d.cmd0010[1]->text(), QStringLiteral("閉じる(&C)"));
        EXPECT_EQ(d.chk0010->text(), QStringLiteral("起動時にﾜﾝﾎﾟｲﾝﾄを表示"));
        d.close();
    });
    EXPECT_EQ(client, QSize(403, 232));
    EXPECT_EQ(*label, QRect(4, 44, 325, 129));
    EXPECT_EQ(*check, QRect(8, 192, 209, 33));
    EXPECT_EQ(*next, QRect(224, 200, 80, 21));
    EXPECT_EQ(*close, QRect(312, 200, 80, 21));
}

TEST_F(TipsDialog, FailureIsReportedAndEndsTheProgram) {
    Screen::setWorkAreaSource([] { return PixelRect{0, 0, 300000000, 738}; });
    EXPECT_THROW(frmAdvice::instance().OpenScreen(false), ProgramEnd::Ended);
    ASSERT_EQ(boxes().boxes.size(), 1u);
    const QString text = boxes().boxes[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("[Code] = -2147221504"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Procedure] = frmAdvice.OpenScreen"))) << text.toStdString();
}

} // namespace
