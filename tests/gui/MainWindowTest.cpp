/*
 * Drives the main browser window through its GUI as a user would. The fixture writes a small
 * declaration file and isolates the user settings. It then either converts that file into a store
 * first or answers the converter dialog the window raises when no store exists. Modal dialogs are
 * answered by handlers registered with ModalDriver before the call that raises them, and message
 * boxes by the answers queued in boxes(), whose shown boxes the tests then inspect. Subclasses
 * switch the first-start cases through three virtual hooks read during SetUp, and parameterised
 * suites repeat tests over the three categories and the three ways to close.
 */
#include "support/GuiTestApp.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"

#include "browser/frmVorquel.h"
#include "convert/ConversionRun.h"
#include "convert/ShippedFile.h"
#include "converter/frmConvert.h"
#include "look/EnterPressesButton.h"
#include "look/WholeRows.h"
#include "platform/ProgramEnd.h"
#include "platform/UserSettings.h"
#include "screens/frmAdvice.h"
#include "screens/frmStartUp.h"
#include "store/ProgramStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// A declaration file small enough to know every listing by heart: two
// functions and a constant under A, one of each under B, and types with and
// without members.
const QByteArray Declarations =
    "Declare Function AddAtom Lib \"kernel32\" Alias \"AddAtomA\" (ByVal lpString As "
    "String) As Integer\r\n"
    "Declare Function AbortDoc Lib \"gdi32\" (ByVal hdc As Long) As Long\r\n"
    "Declare Function BitBlt Lib \"gdi32\" (ByVal hDestDC As Long) As Long\r\n"
    "Public Const ALTERNATE = 1\r\n"
    "Public Const BLACKNESS = &H42&\r\n"
    "Type ACL\r\n"
    "\tAclRevision As Byte\r\n"
    "\tAclSize As Integer\r\n"
    "End Type\r\n"
    "Type POINTAPI\r\n"
    "\tx As Long\r\n"
    "\ty As Long\r\n"
    "End Type\r\n";

// The single line AddAtom copies as, without the CRLF the copy appends to each clip.
const QString AddAtom = QStringLiteral(
    "Declare Function AddAtom Lib \"kernel32\" Alias \"AddAtomA\" (ByVal lpString As String) As Integer");

// Each test gets a freshly opened window over its own settings; which start it sees depends on the
// hooks below, all read once in SetUp.
class MainWindow : public TestSupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // Settings must be isolated before the Advice value is written, or the write would land in
        // the shared user settings.
        m_settings = GuiTestApp::isolateSettings();
        UserSettings::saveSetting(QStringLiteral("Vorquel"), QStringLiteral("Advice"),
                                  QStringLiteral("Display"),
                                  tipsAtStart() ? QStringLiteral("True") : QStringLiteral("False"));
        // The tips handler must be registered before OpenScreen, which is where the tips dialog
        // comes up when the setting says True.
        if (tipsAtStart())
            ModalDriver::whenModal<frmAdvice>([this](frmAdvice* tips) {
                m_modals << QStringLiteral("tips");
                tips->cmd0010[1]->click();
            });
        m_source = writeFile(QStringLiteral("decl.txt"), Declarations);
        // With a store built here the window opens straight onto its lists; without one, the
        // converter handler decides whether the first start converts the source or is cancelled.
        if (withStore()) {
            ConversionRun run;
            run.run(m_source);
            ASSERT_TRUE(run.Converted);
        } else {
            whenConverterOpens(convertAtFirstStart() ? m_source : QString());
        }
        // The window is opened last, so every handler above is in place for the dialogs it raises.
        m_form = std::make_unique<frmVorquel>();
        m_form->OpenScreen();
    }

    // Hooks overridden by the first-start fixtures; the defaults give a ready store, no conversion
    // at start and no tips.
    virtual bool withStore() const { return true; }
    virtual bool convertAtFirstStart() const { return false; }
    virtual bool tipsAtStart() const { return false; }

    // Answers the next converter dialog: OK with the source, or Cancel.
    void whenConverterOpens(const QString& source) {
        // Each opening counts itself and records the box before changing it, so tests can check
        // what the dialog proposed.
        ModalDriver::whenModal<frmConvert>([this, source](frmConvert* dialog) {
            ++m_converterOpenings;
            m_modals << QStringLiteral("converter");
            m_boxAtOpening << dialog->findChild<QLineEdit*>(QStringLiteral("txt0010"))->text();
            // An empty source means Cancel (cmd0010_2); anything else is typed into the box and
            // confirmed with cmd0010_1.
            if (source.isEmpty()) {
                dialog->findChild<QPushButton*>(QStringLiteral("cmd0010_2"))->click();
                return;
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("txt0010"))->setText(source);
            dialog->findChild<QPushButton*>(QStringLiteral("cmd0010_1"))->click();
        });
    }

    void TearDown() override {
        // The window goes before the base fixture tears down, so it is not left open over whatever
        // that teardown removes.
        m_form.reset();
        ProgramFixture::TearDown();
    }

    // Looks a control up by object name and records a failure naming it when none is found.
    template <typename T> T* child(const QString& name) const {
        T* found = m_form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Names of the chosen category and letter, then the clip list of picked entries.
    QListWidget* names() const { return child<QListWidget>(QStringLiteral("lst0010")); }
    QListWidget* clips() const { return child<QListWidget>(QStringLiteral("lst0020")); }
    QString label() const { return child<QLabel>(QStringLiteral("lbl0010"))->text(); }
    // cmd0020_0 deletes, 1 copies, 2 deletes all and 3 exits, as the tests below use them.
    QPushButton* button(int index) const {
        return child<QPushButton>(QStringLiteral("cmd0020_%1").arg(index));
    }
    // Letter buttons are named by character code: 'A' gives cmd0010_65, 'Z' gives cmd0010_90.
    QPushButton* letter(char c) const { return child<QPushButton>(QStringLiteral("cmd0010_%1").arg(int(c))); }
    // Menu items 0, 1 and 2 choose functions, constants and types, as the listings in the tests
    // show.
    QAction* category(int index) const { return child<QAction>(QStringLiteral("mnuDefItem_%1").arg(index)); }

    static QStringList texts(const QListWidget* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    }

    // Exactly one category item is expected checked at a time; the tests compare against the whole
    // triple.
    QList<bool> checks() const {
        return {category(0)->isChecked(), category(1)->isChecked(), category(2)->isChecked()};
    }

    // A double-click as the mouse makes it, on a row of a list.
    static void doubleClick(QListWidget* list, int row) {
        // The click comes first, as it would from a real mouse, so the row is already current when
        // the double-click arrives.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Picks the row whose text is name from the list as it stands.
    void pick(const QString& name) {
        const auto found = names()->findItems(name, Qt::MatchExactly);
        // An exact single match is required; a name absent from the current letter and category
        // fails the pick instead of clicking elsewhere.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        doubleClick(names(), names()->row(found.front()));
    }

    // Owns the temporary settings directory for the fixture's lifetime, so the isolated settings
    // outlive every test step.
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<frmVorquel> m_form;
    QString m_source;
    int m_converterOpenings = 0;
    QStringList m_modals;       // the modal dialogs in the order they came up
    QStringList m_boxAtOpening; // the converter's text box as each opening found it
};

// With the store in place, the window starts on category 0 and letter A, sorted, with the first
// row current and echoed in the label, and shows no message box.
TEST_F(MainWindow, OpensWithTheFunctionsBeginningWithA) {
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Vorquel"));
    EXPECT_EQ(m_form->DefNo(), 0);
    EXPECT_EQ(texts(names()), (QStringList{QStringLiteral("AbortDoc"), QStringLiteral("AddAtom")}));
    EXPECT_EQ(names()->currentRow(), 0);
    EXPECT_EQ(label(), QStringLiteral("AbortDoc"));
    EXPECT_EQ(checks(), (QList<bool>{true, false, false}));
    EXPECT_TRUE(boxes().boxes.empty());
}

// Cancelling the converter keeps category 1 and both lists; converting again resets the window to
// functions under A and empties the clip list.
TEST_F(MainWindow, TheConverterFromTheFileMenuStartsAfreshOrChangesNothing) {
    category(1)->trigger();
    pick(QStringLiteral("ALTERNATE"));

    whenConverterOpens(QString());
    child<QAction>(QStringLiteral("mnuFileItem_0"))->trigger();
    EXPECT_EQ(m_converterOpenings, 1);
    EXPECT_EQ(m_form->DefNo(), 1);
    EXPECT_EQ(texts(names()), QStringList{"ALTERNATE"});
    EXPECT_EQ(texts(clips()), QStringList{"ALTERNATE"});

    whenConverterOpens(m_source);
    child<QAction>(QStringLiteral("mnuFileItem_0"))->trigger();
    EXPECT_EQ(m_converterOpenings, 2);
    // With a store there, the box proposes nothing.
    EXPECT_EQ(m_boxAtOpening, (QStringList{QString(), QString()}));
    EXPECT_EQ(m_form->DefNo(), 0);
    EXPECT_EQ(checks(), (QList<bool>{true, false, false}));
    EXPECT_EQ(texts(names()), (QStringList{"AbortDoc", "AddAtom"}));
    EXPECT_EQ(clips()->count(), 0);
    // A native child window of its own would take focus and painting away
    // from Qt's handling of the main window's client area.
    EXPECT_FALSE(m_form->centralWidget()->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(m_form->menuBar()->testAttribute(Qt::WA_NativeWindow));
}

// The AllForms item sits second in the File menu, and its checked state is saved as True or False
// on each trigger.
TEST_F(MainWindow, TheAllFormsItemKeepsTheSettingAndOffersToConvertAgain) {
    const auto setting = [] {
        return UserSettings::getSetting(QStringLiteral("Vorquel"), QStringLiteral("Convert"),
                                        QStringLiteral("AllForms"));
    };
    QAction* item = child<QAction>(QStringLiteral("mnuAllForms"));
    const QList<QAction*> file = child<QMenu>(QStringLiteral("mnuFile"))->actions();
    ASSERT_GE(file.size(), 2);
    EXPECT_EQ(file[0]->objectName(), QStringLiteral("mnuFileItem_0"));
    EXPECT_EQ(file[1], item);
    EXPECT_EQ(item->text(), QStringLiteral("すべての書式を読む(&A)"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());

    // Ticked and the offer declined: the choice is kept, the store untouched.
    boxes().answers = {2};
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(setting(), QStringLiteral("True"));
    ASSERT_EQ(boxes().boxes.size(), 1u);
    EXPECT_EQ(boxes().boxes[0].style, 49);
    EXPECT_EQ(m_converterOpenings, 0);

    // Unticked: nothing to offer.
    item->trigger();
    EXPECT_EQ(setting(), QStringLiteral("False"));
    EXPECT_EQ(boxes().boxes.size(), 1u);

    // Ticked and accepted: the converter opens and reads every form.
    boxes().answers = {1};
    whenConverterOpens(
        writeFile(QStringLiteral("forms.txt"), "Const LOWER_ONLY = 1\r\nPrivate Const LIMIT = 2\r\n"));
    item->trigger();
    EXPECT_EQ(m_converterOpenings, 1);
    EXPECT_EQ(boxes().boxes.size(), 2u);
    category(1)->trigger();
    letter('L')->click();
    EXPECT_EQ(texts(names()), (QStringList{QStringLiteral("LIMIT"), QStringLiteral("LOWER_ONLY")}));
}

// The first start: no store beside the program yet.
class FirstStart : public MainWindow {
protected:
    // No conversion in SetUp, so the window opens over a missing store and the converter handler
    // answers Cancel.
    bool withStore() const override { return false; }
};

TEST_F(FirstStart, CancellingTheConverterLeavesEverythingEmptyAndAsksAgain) {
    // Cancelled at start, the window lists nothing, creates no store file and asks nothing else.
    EXPECT_EQ(m_converterOpenings, 1);
    // Without a store, every opening proposes the shipped file (when the
    // build made one).
    EXPECT_EQ(m_boxAtOpening, QStringList{ShippedFile::path()});
    EXPECT_FALSE(QFile::exists(gMdbPath));
    EXPECT_EQ(names()->count(), 0);
    EXPECT_EQ(label(), QString());
    EXPECT_TRUE(boxes().boxes.empty());

    // A letter click without a store brings the converter up again, again proposing the shipped
    // file.
    whenConverterOpens(QString());
    letter('B')->click();
    EXPECT_EQ(m_converterOpenings, 2);
    EXPECT_EQ(names()->count(), 0);
    EXPECT_EQ(m_boxAtOpening, (QStringList{ShippedFile::path(), ShippedFile::path()}));
}

// The full first start: tips enabled and the converter given the source.
class FirstStartConverting : public FirstStart {
protected:
    bool convertAtFirstStart() const override { return true; }
    bool tipsAtStart() const override { return true; }
};

TEST_F(FirstStartConverting, ConvertsThenListsPicksAndCopies) {
    // Tips come up before the converter.
    EXPECT_EQ(m_modals, (QStringList{"tips", "converter"}));
    EXPECT_TRUE(QFile::exists(gMdbPath));
    EXPECT_EQ(m_form->DefNo(), 0);
    EXPECT_EQ(texts(names()), (QStringList{"AbortDoc", "AddAtom"}));
    EXPECT_EQ(label(), QStringLiteral("AbortDoc"));

    // A double-click adds AddAtom to the clips, and Copy puts it on the clipboard with a trailing
    // CRLF.
    pick(QStringLiteral("AddAtom"));
    button(1)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), AddAtom + "\r\n");
}

TEST_F(MainWindow, ControlsStandWhereTheTwipsPutThem) {
    // 15 twips to the pixel offscreen; the letters overlap their neighbours.
    EXPECT_EQ(letter('A')->geometry(), QRect(8, 12, 17, 17));
    EXPECT_EQ(letter('B')->geometry(), QRect(24, 12, 17, 17));
    EXPECT_EQ(letter('Z')->geometry(), QRect(408, 12, 17, 17));
    // The lists keep their place and width; their height shrinks from the
    // given one to whole rows, so that no row is cut at the bottom.
    for (const auto& [list, given] :
         {std::pair{names(), QRect(8, 56, 417, 208)}, std::pair{clips(), QRect(8, 268, 309, 124)}}) {
        // The height less both frames must be whole rows, and within one row of the given height.
        // With a row of 16 and a frame of 1, a given 208 leaves 206 inside, 12 rows of 192, and a
        // height of 194.
        const QRect g = list->geometry();
        const int row = WholeRows::rowHeight(list);
        EXPECT_EQ(g.topLeft(), given.topLeft()) << list->objectName().toStdString();
        EXPECT_EQ(g.width(), given.width());
        EXPECT_EQ((g.height() - 2 * list->frameWidth()) % row, 0) << g.height() << " rows of " << row;
        EXPECT_LE(g.height(), given.height());
        EXPECT_GT(g.height(), given.height() - row);
    }
    // Checks that WholeRows' row height agrees with what the list reports for its first real row.
    EXPECT_EQ(names()->sizeHintForRow(0), WholeRows::rowHeight(names())) << "the probe measures a real row";
    EXPECT_EQ(button(3)->geometry(), QRect(324, 372, 100, 19));
    EXPECT_EQ(m_form->centralWidget()->size(), QSize(435, 398));

    // Tab order: the letters, then the lists, then Copy, Delete, Delete all, Exit.
    // The lists' own scroll bars and viewports sit in the chain too, unnamed.
    QStringList order;
    // Collects 32 named controls, 26 letters, 2 lists and 4 buttons, skipping the unnamed scroll
    // bars and viewports met on the way.
    for (QWidget* w = letter('A'); order.size() < 32; w = w->nextInFocusChain())
        if (w->objectName().startsWith(QLatin1String("cmd")) ||
            w->objectName().startsWith(QLatin1String("lst")))
            order << w->objectName();
    QStringList expected;
    for (int code = 'A'; code <= 'Z'; ++code)
        expected << QStringLiteral("cmd0010_%1").arg(code);
    expected << "lst0010"
             << "lst0020"
             << "cmd0020_1"
             << "cmd0020_0"
             << "cmd0020_2"
             << "cmd0020_3";
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
}

// One category per case, with the names it lists under letter A.
struct CategoryCase {
    int index;
    QStringList names;
};

class ChoosingACategory : public MainWindow, public ::testing::WithParamInterface<CategoryCase> {};

// After a pick and a move to letter B, choosing a category returns to letter A, puts focus on the
// A button and keeps the clip list.
TEST_P(ChoosingACategory, ListsItsANamesAndKeepsTheClipList) {
    pick(QStringLiteral("AddAtom"));
    // The window is made active so that focusWidget reports the focus the category change sets.
    m_form->activateWindow();
    QApplication::setActiveWindow(m_form.get());
    letter('B')->click();

    category(GetParam().index)->trigger();

    EXPECT_EQ(m_form->DefNo(), GetParam().index);
    QList<bool> expected{false, false, false};
    expected[GetParam().index] = true;
    EXPECT_EQ(checks(), expected);
    EXPECT_EQ(texts(names()), GetParam().names);
    EXPECT_EQ(label(), GetParam().names.front());
    EXPECT_EQ(QApplication::focusWidget(), letter('A'));
    EXPECT_EQ(texts(clips()), QStringList{QStringLiteral("AddAtom")});
}

// Under A, functions give two names, constants only ALTERNATE (BLACKNESS is under B) and types
// only ACL (POINTAPI is under P).
INSTANTIATE_TEST_SUITE_P(Categories, ChoosingACategory,
                         ::testing::Values(CategoryCase{0, {"AbortDoc", "AddAtom"}},
                                           CategoryCase{1, {"ALTERNATE"}}, CategoryCase{2, {"ACL"}}));

TEST_F(MainWindow, EnterOnAFocusedButtonPressesIt) {
    // Installed before the key presses, so Return and keypad Enter on a focused button click it.
    EnterPressesButton::install();
    pick(QStringLiteral("AddAtom"));
    ASSERT_EQ(clips()->count(), 1);
    QApplication::setActiveWindow(m_form.get());
    button(2)->setFocus();
    // Return on Delete all clears the one clip.
    QTest::keyClick(button(2), Qt::Key_Return);
    EXPECT_EQ(clips()->count(), 0);
    letter('B')->setFocus();
    // The keypad Enter is sent with KeypadModifier, as the keypad produces it, and chooses letter
    // B.
    QTest::keyClick(letter('B'), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(texts(names()), QStringList{QStringLiteral("BitBlt")});
}

// A dark desktop scheme: the label shows the scheme's text on its field,
// with a single line on all four sides, rather than black on a dark field.
TEST_F(MainWindow, TheLabelFollowsADarkPalette) {
    // The palette is restored at the end so later tests see the original scheme.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    QApplication::setPalette(dark);
    // Without this the label would still hold the old palette when read.
    QCoreApplication::processEvents(); // the change reaches the widgets as posted events
    auto* lbl = child<QLabel>(QStringLiteral("lbl0010"));
    const QPalette seen = lbl->palette();
    EXPECT_EQ(seen.color(lbl->backgroundRole()), QColor(30, 30, 30));
    EXPECT_EQ(seen.color(lbl->foregroundRole()), QColor(230, 230, 230));
    EXPECT_TRUE(lbl->autoFillBackground());
    EXPECT_EQ(lbl->frameShape(), QFrame::Box);
    EXPECT_EQ(lbl->frameShadow(), QFrame::Plain);
    // All four edges drawn, in the text's colour.
    const QImage image = lbl->grab().toImage();
    const QColor line(230, 230, 230);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0), line);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1), line);
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), line);
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), line);
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
}

// Every button and list must have a non-empty accessible name that no other has.
TEST_F(MainWindow, ScreenReadersCanTellTheControlsApart) {
    EXPECT_EQ(names()->accessibleName(), QStringLiteral("名前の一覧"));
    EXPECT_EQ(clips()->accessibleName(), QStringLiteral("クリップ一覧"));
    EXPECT_EQ(button(1)->accessibleName(), QStringLiteral("ｺﾋﾟｰ"));
    EXPECT_EQ(button(2)->accessibleName(), QStringLiteral("すべて削除"));
    EXPECT_EQ(letter('Q')->accessibleName(), QStringLiteral("Q で始まる名前"));
    QSet<QString> seen;
    for (const QWidget* w : m_form->findChildren<QWidget*>())
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QListWidget*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
            EXPECT_FALSE(seen.contains(w->accessibleName())) << w->accessibleName().toStdString();
            seen << w->accessibleName();
        }
}

// Q has no names: the list is empty, nothing is current and the label is blank.
TEST_F(MainWindow, ALetterWithoutNamesLeavesTheListEmpty) {
    letter('Q')->click();
    EXPECT_EQ(names()->count(), 0);
    EXPECT_EQ(names()->currentRow(), -1);
    EXPECT_EQ(label(), QString());
}

// A picked type keeps copying as its full block after the list moves to another category; the
// second AddAtom pick adds no fifth clip.
TEST_F(MainWindow, PicksFromEveryCategoryAreCopiedInPickOrder) {
    pick(QStringLiteral("AddAtom"));
    category(2)->trigger();
    pick(QStringLiteral("ACL"));
    letter('P')->click();
    pick(QStringLiteral("POINTAPI"));
    category(1)->trigger();
    pick(QStringLiteral("ALTERNATE"));
    // Shown now are the constants; the type picked earlier still copies as a type.
    category(0)->trigger();
    pick(QStringLiteral("AddAtom"));
    EXPECT_EQ(texts(clips()), (QStringList{"AddAtom", "ACL", "POINTAPI", "ALTERNATE"}));

    button(1)->click();

    // Clips copy in pick order, each in its own form and each ending in CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              AddAtom + "\r\n" + "Type ACL\r\n\tAclRevision As Byte\r\n\tAclSize As Integer\r\nEnd Type\r\n" +
                  "Type POINTAPI\r\n\tx As Long\r\n\ty As Long\r\nEnd Type\r\n" +
                  "Public Const ALTERNATE = 1\r\n");
    // No message box accompanies the copy.
    EXPECT_TRUE(boxes().boxes.empty());
}

// A second Declare of a name does not compile: picking a declaration the
// clip list holds, by mouse or by Enter, selects the entry already there.
TEST_F(MainWindow, PickingAClipAgainSelectsTheEntryInsteadOfAddingIt) {
    // The third pick finds AbortDoc already clipped and selects its row.
    pick(QStringLiteral("AbortDoc"));
    pick(QStringLiteral("AddAtom"));
    pick(QStringLiteral("AbortDoc"));
    EXPECT_EQ(texts(clips()), (QStringList{"AbortDoc", "AddAtom"}));
    EXPECT_EQ(clips()->selectedItems(), QList<QListWidgetItem*>{clips()->item(0)});

    names()->setFocus();
    names()->setCurrentRow(
        names()->row(names()->findItems(QStringLiteral("AddAtom"), Qt::MatchExactly).front()));
    // Return on the list picks like a double-click; twice on an already clipped AddAtom still
    // gives two clips.
    QTest::keyClick(names(), Qt::Key_Return);
    QTest::keyClick(names(), Qt::Key_Return);
    EXPECT_EQ(texts(clips()), (QStringList{"AbortDoc", "AddAtom"}));
    EXPECT_EQ(clips()->selectedItems(), QList<QListWidgetItem*>{clips()->item(1)});

    // Delete then acts on the entry found.
    button(0)->click();
    EXPECT_EQ(texts(clips()), QStringList{"AbortDoc"});
    button(1)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Declare Function AbortDoc Lib \"gdi32\" (ByVal hdc As Long) As Long\r\n"));
}

// Copy with no clips neither clears nor overwrites the clipboard.
TEST_F(MainWindow, CopyWithAnEmptyClipListLeavesTheClipboardAlone) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    button(1)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(MainWindow, DeleteRemovesTheSelectedClipAndDeleteAllEveryClip) {
    // Nothing to act on: neither changes anything nor complains.
    button(0)->click();
    QTest::mouseDClick(clips()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clips()->count(), 0);

    pick(QStringLiteral("AbortDoc"));
    pick(QStringLiteral("AddAtom"));
    category(1)->trigger();
    pick(QStringLiteral("ALTERNATE"));
    // A row current without being selected.
    clips()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    button(0)->click();
    EXPECT_EQ(clips()->count(), 3) << "Delete without a selected clip";

    clips()->setCurrentRow(1);
    button(0)->click();
    EXPECT_EQ(texts(clips()), (QStringList{"AbortDoc", "ALTERNATE"}));

    // A double-click on a clip removes it, like Delete.
    doubleClick(clips(), 0);
    EXPECT_EQ(texts(clips()), QStringList{"ALTERNATE"});

    category(0)->trigger();
    pick(QStringLiteral("AddAtom"));
    button(2)->click();
    EXPECT_EQ(clips()->count(), 0);

    // The rows and the clip keys went together: a fresh pick copies alone.
    pick(QStringLiteral("AddAtom"));
    button(1)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), AddAtom + "\r\n");
}

// Reached by keyboard, the clip list selects the entry its focus frame is
// on, so that Delete needs no Space first.
TEST_F(MainWindow, TheClipListReachedByKeyboardSelectsItsCurrentEntry) {
    pick(QStringLiteral("AbortDoc"));
    pick(QStringLiteral("AddAtom"));
    QApplication::setActiveWindow(m_form.get());
    names()->setFocus();
    // Tab from the names list lands on the clip list, which selects its current first entry.
    QTest::keyClick(names(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), clips());
    EXPECT_EQ(clips()->selectedItems(), QList<QListWidgetItem*>{clips()->item(0)});
    QTest::keyClick(clips(), Qt::Key_Delete);
    EXPECT_EQ(texts(clips()), QStringList{"AddAtom"});

    // Back from the Copy button; nothing is current after the removal.
    button(1)->setFocus();
    // Backtab from Copy returns to the clip list, and Delete then empties it of its one entry.
    QTest::keyClick(button(1), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), clips());
    QTest::keyClick(clips(), Qt::Key_Delete);
    EXPECT_EQ(clips()->count(), 0);

    // A click chooses for itself: the focus it gives selects nothing.
    pick(QStringLiteral("AbortDoc"));
    names()->setFocus();
    // Focus given with MouseFocusReason leaves the selection to the click.
    clips()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(clips()->selectedItems().isEmpty());
}

// Every route to closing asks first.
struct ExitRoute {
    const char* name;
    void (*close)(MainWindow&, frmVorquel&);
};

class Exiting : public MainWindow, public ::testing::WithParamInterface<ExitRoute> {
protected:
    void closeBy() { GetParam().close(*this, *m_form); }
};

// The confirm box comes up once; answer 2 keeps the window and its category, lists and label, but
// the version screen is released anyway.
TEST_P(Exiting, CancelKeepsEverythingAsItWas) {
    category(2)->trigger();
    pick(QStringLiteral("ACL"));
    child<QAction>(QStringLiteral("mnuHelpItem_1"))->trigger();
    ASSERT_TRUE(frmStartUp::isLoaded());
    boxes().answers = {2};

    closeBy();

    EXPECT_FALSE(frmStartUp::isLoaded()) << "the version screen goes even when the program stays";

    ASSERT_EQ(boxes().boxes.size(), 1u);
    EXPECT_EQ(boxes().boxes[0].style, 49);
    EXPECT_EQ(boxes().boxes[0].title, QStringLiteral("Vorquel"));
    EXPECT_EQ(boxes().boxes[0].text, QStringLiteral("Vorquelを終了しますよぉ。"));
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(m_form->DefNo(), 2);
    EXPECT_EQ(texts(names()), QStringList{"ACL"});
    EXPECT_EQ(texts(clips()), QStringList{"ACL"});
    EXPECT_EQ(label(), QStringLiteral("ACL"));
}

// Answer 1 ends the program by throwing ProgramEnd::Ended with exit code 0; a close that returns
// fails the test.
TEST_P(Exiting, OkEndsTheProgramAtOnce) {
    boxes().answers = {1};
    try {
        closeBy();
        FAIL() << "the program did not end";
    } catch (const ProgramEnd::Ended& end) {
        EXPECT_EQ(end.exitCode, 0);
    }
    EXPECT_EQ(boxes().boxes.size(), 1u);
}

// Exit button, File menu item 2 and the window's close; the route name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Routes, Exiting,
    ::testing::Values(ExitRoute{"ExitButton",
                                [](MainWindow&, frmVorquel& f) {
                                    f.findChild<QPushButton*>(QStringLiteral("cmd0020_3"))->click();
                                }},
                      ExitRoute{"FileMenu",
                                [](MainWindow&, frmVorquel& f) {
                                    f.findChild<QAction*>(QStringLiteral("mnuFileItem_2"))->trigger();
                                }},
                      ExitRoute{"CloseBox",
                                [](MainWindow&, frmVorquel& f) {
                                    f.close();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The tips open from Help item 0 though the setting is False; item 1 opens the version screen
// outside start-up mode, released here for later tests.
TEST_F(MainWindow, TheHelpMenuOpensTheTipsWhateverTheSettingAndTheVersionScreen) {
    ModalDriver::whenModal<frmAdvice>([this](frmAdvice* tips) {
        m_modals << QStringLiteral("tips");
        tips->close();
    });
    child<QAction>(QStringLiteral("mnuHelpItem_0"))->trigger();
    EXPECT_EQ(m_modals, QStringList{"tips"});

    child<QAction>(QStringLiteral("mnuHelpItem_1"))->trigger();
    EXPECT_TRUE(frmStartUp::isLoaded());
    EXPECT_FALSE(frmStartUp::instance().StartUpMode());
    frmStartUp::release();
}

// Invoked by name through the meta-object, so sessionEnding must be an invokable slot; it ends
// with code 0 and no confirm box.
TEST_F(MainWindow, TheEndOfTheSessionEndsWithoutAsking) {
    try {
        QMetaObject::invokeMethod(m_form.get(), "sessionEnding");
        FAIL() << "the program did not end";
    } catch (const ProgramEnd::Ended& end) {
        EXPECT_EQ(end.exitCode, 0);
    }
    EXPECT_TRUE(boxes().boxes.empty());
}

} // namespace
