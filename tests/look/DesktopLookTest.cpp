/*
 * Checks three pieces of the desktop look against a running Qt application. The first is loading
 * Qt's Japanese translation of its own dialog words. The second is a key handler that makes Return
 * and keypad Enter press the focused push button. The third is a menu style whose checkable but
 * unticked rows paint like ordinary rows. The translator is installed and then removed, and the
 * menu test compares pixels of grabbed rows.
 */
#include "look/EnterPressesButton.h"
#include "look/MenuCheckStyle.h"
#include "look/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt's own words as the exit question and the Open dialog show them.
QString cancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}
QString lookInText() {
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

TEST(QtTranslations, JapaneseWhenTheFilesAreThereEnglishWhenNot) {
    ASSERT_TRUE(QFile::exists(QtTranslations::defaultFolder() + QStringLiteral("/qtbase_ja.qm")))
        << "qt6-translations-l10n is missing; scripts/setup.sh installs it";
    QTemporaryDir empty;
    // An empty folder holds no qtbase_ja.qm, so install reports no translator with a null pointer
    // and Qt's words stay in English.
    EXPECT_EQ(QtTranslations::install(empty.path()), nullptr);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));

    // With no folder, install reads defaultFolder(), whose file the first assertion found; the
    // caller owns the translator it returns.
    std::unique_ptr<QTranslator> japanese(QtTranslations::install());
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(cancelText(), QStringLiteral("キャンセル"));
    EXPECT_NE(lookInText(), QStringLiteral("Look in:"));
    // Taking the translator out before it is freed leaves tests that run after this one with Qt's
    // untranslated words.
    QCoreApplication::removeTranslator(japanese.get());
}

// One key press and how many clicks each button should get from it; what names the instantiated
// case.
struct EnterCase {
    const char* what;
    bool inDialog; // a dialog whose default button is another one
    int key;
    Qt::KeyboardModifiers modifiers;
    int focusedClicks;
    int defaultClicks;
};

class EnterOnAButton : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterOnAButton, PressesTheFocusedButtonOnly) {
    const EnterCase& c = GetParam();
    EnterPressesButton::install();
    EnterPressesButton::install(); // a second call adds no second press
    // A plain QWidget has no default button while a QDialog can have one, which lets the dialog
    // case check that Enter goes to the focused button and not the default one.
    std::unique_ptr<QWidget> window = c.inDialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    auto* other = new QPushButton(QStringLiteral("既定"), window.get());
    auto* focused = new QPushButton(QStringLiteral("次を表示(&N)"), window.get());
    focused->move(0, 40);
    if (c.inDialog) {
        other->setDefault(true);
        // As the tips dialog has it: no button takes Enter by itself.
        focused->setAutoDefault(false);
    }
    int focusedClicks = 0, defaultClicks = 0;
    QObject::connect(focused, &QPushButton::clicked, [&] { ++focusedClicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++defaultClicks; });
    window->show();
    // Keyboard focus only sticks in an active window, so the window is activated before setFocus,
    // and the assertion guards that.
    QApplication::setActiveWindow(window.get());
    focused->setFocus();
    ASSERT_TRUE(focused->hasFocus());

    QTest::keyClick(focused, static_cast<Qt::Key>(c.key), c.modifiers);
    EXPECT_EQ(focusedClicks, c.focusedClicks);
    EXPECT_EQ(defaultClicks, c.defaultClicks);
}

// The last argument names each instantiation by its what field, so a failure reads as
// EnterOnAButton/ShiftReturnIsNoPress and the like.
INSTANTIATE_TEST_SUITE_P(
    Keys, EnterOnAButton,
    ::testing::Values(EnterCase{"Return", false, Qt::Key_Return, Qt::NoModifier, 1, 0},
                      EnterCase{"KeypadEnter", false, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                      EnterCase{"SpaceAsBefore", false, Qt::Key_Space, Qt::NoModifier, 1, 0},
                      EnterCase{"ShiftReturnIsNoPress", false, Qt::Key_Return, Qt::ShiftModifier, 0, 0},
                      EnterCase{"InADialogTheFocusedOneWins", true, Qt::Key_Return, Qt::NoModifier, 1, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// A row of a menu as the style paints it.
QImage rowImage(QMenu& menu, QAction* action) {
    const QImage all = menu.grab().toImage();
    // Cutting the row from one grab of the whole menu means two rows compare equal only when every
    // pixel matches, text included, which is why the compared rows share one label.
    return all.copy(menu.actionGeometry(action));
}

TEST(MenuCheckStyle, AnUntickedItemLooksLikeAnItemThatCannotBeTicked) {
    MenuCheckStyle style(QApplication::style()->name());
    QMenu menu;
    menu.setStyle(&style);
    // The first row touches the menu's frame; the rows compared lie below it.
    menu.addAction(QStringLiteral("関数"));
    QAction* plain = menu.addAction(QStringLiteral("定数"));
    QAction* unticked = menu.addAction(QStringLiteral("定数"));
    QAction* ticked = menu.addAction(QStringLiteral("定数"));
    // A checkable item elsewhere in the menu makes room for the marks.
    unticked->setCheckable(true);
    ticked->setCheckable(true);
    ticked->setChecked(true);
    menu.ensurePolished();
    menu.adjustSize();

    EXPECT_EQ(rowImage(menu, unticked), rowImage(menu, plain));
    EXPECT_NE(rowImage(menu, ticked), rowImage(menu, plain)) << "the tick itself is still drawn";
    // Puts the menu back on the application style while the local style object it points to still
    // exists.
    menu.setStyle(nullptr);
}

} // namespace
