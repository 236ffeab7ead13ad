#include "support/GuiTestApp.h"
#include "support/TestSupport.h"

#include "browser/frmVorquel.h"
#include "convert/ConversionRun.h"
#include "find/TipWrap.h"
#include "find/NamesLoader.h"
#include "find/frmFind.h"
#include "look/Screen.h"
#include "lookup/CopyOptions.h"
#include "platform/UserSettings.h"
#include "store/ProgramStore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>

#include <future>
#include <memory>

namespace {

// Two functions that share "Atom", a type that one of them needs, and a
// constant that shares the type's name.
const QByteArray Declarations =
    "Declare Function AddAtom Lib \"kernel32\" Alias \"AddAtomA\" (ByVal s As String) "
    "As Integer\r\n"
    "Declare Function DeleteAtom Lib \"kernel32\" (ByVal n As Integer) As Integer\r\n"
    "Declare Function GetCursorPos Lib \"user32\" (p As POINTAPI) As Long\r\n"
    "Public Const POINTAPI = 1\r\n"
    "Type POINTAPI\r\n\tx As Long\r\n\ty As Long\r\nEnd Type\r\n";

const QString AddAtom = QStringLiteral(
    "Declare Function AddAtom Lib \"kernel32\" Alias \"AddAtomA\" (ByVal s As String) As Integer\r\n");

class FindWindow : public TestSupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        m_settings = GuiTestApp::isolateSettings();
        UserSettings::saveSetting(QStringLiteral("Vorquel"), QStringLiteral("Advice"),
                                  QStringLiteral("Display"), QStringLiteral("False"));
        ConversionRun run;
        run.run(writeFile(QStringLiteral("decl.txt"), Declarations));
        ASSERT_TRUE(run.Converted);
        m_form = std::make_unique<frmVorquel>();
        m_form->OpenScreen();
        QApplication::setActiveWindow(m_form.get());
    }
    void TearDown() override {
        m_form.reset();
        ProgramFixture::TearDown();
    }

    template <typename T> T* child(const QString& name) const {
        T* found = m_form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QListWidget* names() const { return child<QListWidget>(QStringLiteral("lst0010")); }
    QListWidget* clips() const { return child<QListWidget>(QStringLiteral("lst0020")); }
    frmFind* find() const { return child<frmFind>(QStringLiteral("frmFind")); }
    QLineEdit* box() const { return child<QLineEdit>(QStringLiteral("txtFind")); }
    QTreeView* results() const { return child<QTreeView>(QStringLiteral("lstResults")); }
    QString preview() const { return child<QPlainTextEdit>(QStringLiteral("txtPreview"))->toPlainText(); }

    // Typing as a keyboard with an input method does: any text, one
    // character per key press (QTest's own typing knows only ASCII).
    static void type(QWidget* widget, const QString& text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Ctrl+F on the main window, as the user presses it.
    void openFind() {
        // The shortcut belongs to the main window, so it must be the active one.
        QApplication::setActiveWindow(m_form.get());
        QTest::keyClick(m_form.get(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_NE(m_form->findChild<frmFind*>(QStringLiteral("frmFind")), nullptr);
        ASSERT_TRUE(find()->isVisible());
    }
    // The names are read on a thread of their own from the moment the
    // window opens; most tests type once they are in.
    void openFindReady() {
        openFind();
        waitForNames();
    }
    void waitForNames() {
        if (find()->namesReady())
            return;
        QSignalSpy loaded(find(), &frmFind::namesLoaded);
        ASSERT_TRUE(loaded.wait(30000));
    }

    QStringList shown() const {
        QStringList rows;
        for (int r = 0; r < results()->model()->rowCount(); ++r)
            rows << results()->model()->index(r, 0).data().toString() + QLatin1Char('/') +
                        results()->model()->index(r, 1).data().toString();
        return rows;
    }
    int selectedResult() const {
        const QModelIndexList rows = results()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }
    static QStringList texts(const QListWidget* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    }
    void copy() { child<QPushButton>(QStringLiteral("cmd0020_1"))->click(); }

    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<frmVorquel> m_form;
};

TEST_F(FindWindow, TypeEnterCopyPutsTheFoundDeclarationOnTheClipboard) {
    openFindReady();
    type(box(), QStringLiteral("ｄｄａｔ"));
    EXPECT_EQ(shown(), QStringList{"AddAtom/関数"});
    EXPECT_EQ(preview(), QString(AddAtom).replace("\r\n", "\n"));
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(texts(clips()), QStringList{"AddAtom"});
    EXPECT_TRUE(find()->isVisible()) << "adding leaves the window open for the next search";
    // Once is enough: Enter again finds the entry in the clip list.
    EXPECT_TRUE(clips()->selectedItems().isEmpty());
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(texts(clips()), QStringList{"AddAtom"});
    EXPECT_EQ(clips()->selectedItems(), QList<QListWidgetItem*>{clips()->item(0)});

    copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), AddAtom);
    EXPECT_TRUE(boxes().boxes.empty());
}

// The best guess is the first row, so a typed name and Enter add that
// declaration however many names hold it; an exported name finds the
// function under its own, and the row says so; blanks around are ignored.
TEST_F(FindWindow, ATypedExactNameAndEnterAddIt) {
    m_form.reset();
    ConversionRun run;
    run.run(QStringLiteral(VORQUEL_TEST_DATA "/../web/data/finding.txt"), ConversionRun::Reading::AllForms);
    ASSERT_TRUE(run.Converted);
    gJet.Disconnect();
    m_form = std::make_unique<frmVorquel>();
    m_form->OpenScreen();
    openFindReady();
    type(box(), QStringLiteral("sendmessage"));
    EXPECT_EQ(shown(), (QStringList{"SendMessage/関数", "SendMessageTimeout/関数", "SENDMESSAGE_LIMIT/定数",
                                    "SendMsg (SendMessageA)/関数", "ICSendMessage/関数",
                                    "ICSend (ICSendMessage)/関数"}));
    QTest::keyClick(box(), Qt::Key_Return);
    box()->clear();
    type(box(), QStringLiteral(" rtlmovememory\u3000"));
    EXPECT_EQ(shown(), (QStringList{"RtlMoveMemory/関数", "CopyMemory (RtlMoveMemory)/関数",
                                    "MoveMemory (RtlMoveMemory)/関数"}));
    QTest::keyClick(box(), Qt::Key_Return);
    box()->clear();
    type(box(), QStringLiteral("SendMessageA"));
    EXPECT_EQ(shown(), (QStringList{"SendMessage (SendMessageA)/関数", "SendMsg (SendMessageA)/関数"}));
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_TRUE(preview().startsWith(QStringLiteral("Declare Function SendMsg ")));
    EXPECT_EQ(texts(clips()), (QStringList{"SendMessage", "RtlMoveMemory", "SendMsg"}));
    EXPECT_TRUE(boxes().boxes.empty());
}

TEST_F(FindWindow, ArrowsCategoryTextOptionAndEscape) {
    openFindReady();
    QTest::keyClicks(box(), QStringLiteral("atom"));
    EXPECT_EQ(shown(), (QStringList{"AddAtom/関数", "DeleteAtom/関数"}));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblCount"))->text(), QStringLiteral("2 件"));
    EXPECT_EQ(selectedResult(), 0);
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_EQ(selectedResult(), 1);
    EXPECT_TRUE(preview().startsWith("Declare Function DeleteAtom"));
    QTest::keyClick(box(), Qt::Key_Up);
    EXPECT_EQ(selectedResult(), 0);

    // A name in two categories: functions, constants, types in that order.
    box()->clear();
    QTest::keyClicks(box(), QStringLiteral("pointapi"));
    EXPECT_EQ(shown(), (QStringList{"POINTAPI/定数", "POINTAPI/型"}));
    // What only the text holds comes after every name.
    child<QCheckBox>(QStringLiteral("chkText"))->click();
    EXPECT_EQ(shown(), (QStringList{"POINTAPI/定数", "POINTAPI/型", "GetCursorPos/関数"}));
    child<QComboBox>(QStringLiteral("cboCategory"))->setCurrentIndex(3);
    EXPECT_EQ(shown(), QStringList{"POINTAPI/型"});
    EXPECT_EQ(preview(), QStringLiteral("Type POINTAPI\n\tx As Long\n\ty As Long\nEnd Type\n"));

    box()->clear();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(preview().isEmpty());

    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_FALSE(find()->isVisible());
    openFindReady();
    EXPECT_EQ(find()->focusWidget(), box());
}

TEST_F(FindWindow, CopyOptionsShapeThePreviewAndTheCopyAndAreRemembered) {
    child<QAction>(QStringLiteral("mnuCopyScope_2"))->trigger();
    child<QAction>(QStringLiteral("mnuCopyTypes"))->trigger();
    openFindReady();
    QTest::keyClicks(box(), QStringLiteral("cursor"));
    const QString expected =
        "Private Type POINTAPI\r\n\tx As Long\r\n\ty As Long\r\nEnd Type\r\n"
        "Private Declare Function GetCursorPos Lib \"user32\" (p As POINTAPI) As Long\r\n";
    EXPECT_EQ(preview(), QString(expected).replace("\r\n", "\n"));
    QTest::keyClick(results(), Qt::Key_Enter);
    copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(CopyOptions::load(), (CopyOptions{Scope::Private, true}));
}

TEST_F(FindWindow, TheWindowComesBackWhereItWasLeftAndOnTheScreen) {
    openFindReady();
    find()->move(120, 90);
    find()->close();
    m_form.reset();
    m_form = std::make_unique<frmVorquel>();
    m_form->OpenScreen();
    openFindReady();
    EXPECT_EQ(find()->pos(), QPoint(120, 90));

    find()->move(5000, -300);
    find()->close();
    m_form = std::make_unique<frmVorquel>();
    m_form->OpenScreen();
    openFindReady();
    EXPECT_TRUE(find()->screen()->availableGeometry().contains(find()->frameGeometry().topLeft()));
}

// With no place saved, the window opens beside the main window, not over
// its buttons: on its right where it fits, else on its left, else centred.
struct FirstPlace {
    const char* where;
    QPoint main;
    PixelRect area;
};

class FindWindowFirstPlace : public FindWindow, public ::testing::WithParamInterface<FirstPlace> {
protected:
    void TearDown() override {
        Screen::setWorkAreaSource(nullptr);
        FindWindow::TearDown();
    }
};

TEST_P(FindWindowFirstPlace, OpensBesideTheMainWindowWhereItFits) {
    const FirstPlace& c = GetParam();
    Screen::setWorkAreaSource([c] { return std::optional<PixelRect>(c.area); });
    m_form->move(c.main);
    openFindReady();
    const QRect main = m_form->frameGeometry();
    const QRect found = find()->frameGeometry();
    const QRect area(c.area.left, c.area.top, c.area.width(), c.area.height());
    EXPECT_TRUE(area.contains(found)) << c.where;
    EXPECT_FALSE(found.intersects(main) && std::string(c.where) != "centred") << c.where;
    if (std::string(c.where) == "right") {
        EXPECT_GT(found.left(), main.right());
        EXPECT_EQ(found.top(), main.top());
    } else if (std::string(c.where) == "left") {
        EXPECT_LT(found.right(), main.left());
        EXPECT_EQ(found.top(), main.top());
    } else {
        EXPECT_LE(std::abs(found.center().x() - area.center().x()), 1);
        EXPECT_LE(std::abs(found.center().y() - area.center().y()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, FindWindowFirstPlace,
                         ::testing::Values(FirstPlace{"right", {60, 40}, {0, 0, 1600, 900}},
                                           FirstPlace{"left", {1000, 40}, {0, 0, 1600, 900}},
                                           FirstPlace{"centred", {200, 40}, {0, 0, 900, 700}}),
                         [](const auto& info) { return std::string(info.param.where); });

TEST_F(FindWindow, AReplacedStoreIsSearchedAfreshAndNothingOfTheOldOneIsAdded) {
    openFindReady();
    QTest::keyClicks(box(), QStringLiteral("ato"));
    ASSERT_EQ(shown().size(), 2);
    // Rebuilt from outside, as another program would.
    ConversionRun run;
    run.run(writeFile(QStringLiteral("other.txt"),
                      "Declare Function GlobalAddAtom Lib \"kernel32\" (ByVal s As String) As Integer\r\n"));
    ASSERT_TRUE(run.Converted);
    gJet.Disconnect();

    // The old results stand until the next keystroke, which finds the change:
    // the main window tells the user once and the search runs in the new store.
    QTest::keyClick(results(), Qt::Key_Return);
    EXPECT_EQ(clips()->count(), 0) << "an ID of the old store was added";
    QTest::keyClicks(box(), QStringLiteral("m"));
    waitForNames();
    EXPECT_EQ(shown(), QStringList{"GlobalAddAtom/関数"});
    EXPECT_EQ(boxes().boxes.size(), 1u);
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(texts(clips()), QStringList{"GlobalAddAtom"});
}

// The names read held at the point where a slow store would keep them (the
// loader's seam), so that the window is seen before the index is in.
class HeldNames : public FindWindow {
protected:
    void SetUp() override {
        FindWindow::SetUp();
        NamesLoader::setGate([reached = &m_reached, go = m_go.get_future().share()] {
            reached->set_value();
            go.wait();
        });
    }
    void TearDown() override {
        release();
        NamesLoader::setGate(nullptr);
        FindWindow::TearDown();
    }
    // Waits until the read has begun on the store it opened; later reads go
    // straight through.
    void waitUntilHeld() {
        m_reached.get_future().wait();
        NamesLoader::setGate(nullptr);
    }
    void release() {
        if (!m_released)
            m_go.set_value();
        m_released = true;
    }
    QString count() const { return child<QLabel>(QStringLiteral("lblCount"))->text(); }

private:
    std::promise<void> m_reached;
    std::promise<void> m_go;
    bool m_released = false;
};

TEST_F(HeldNames, KeysTypedBeforeTheNamesAreInGetTheirResultsWhenTheyCome) {
    openFind();
    waitUntilHeld();
    type(box(), QStringLiteral("ｄｄａｔ"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(count(), QStringLiteral("読み込み中…"));
    release();
    waitForNames();
    EXPECT_EQ(box()->text(), QStringLiteral("ｄｄａｔ")) << "a key typed while reading was lost";
    EXPECT_EQ(shown(), QStringList{"AddAtom/関数"});
    EXPECT_EQ(count(), QStringLiteral("1 件"));
    EXPECT_EQ(preview(), QString(AddAtom).replace("\r\n", "\n"));
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(texts(clips()), QStringList{"AddAtom"});
}

// The store replaced after the read began: the names of the old store are
// never shown, whether the change is seen first by a key or by the read's
// end.
class StoreReplacedWhileHeld : public HeldNames, public ::testing::WithParamInterface<bool> {};

TEST_P(StoreReplacedWhileHeld, GivesNothingOfTheOldStore) {
    const bool typeFirst = GetParam();
    {
        openFind();
        waitUntilHeld();
        ConversionRun run;
        run.run(
            writeFile(QStringLiteral("other.txt"),
                      "Declare Function GlobalAddAtom Lib \"kernel32\" (ByVal s As String) As Integer\r\n"));
        ASSERT_TRUE(run.Converted);
        gJet.Disconnect();
        if (typeFirst)
            QTest::keyClicks(box(), QStringLiteral("atom"));
        release();
        waitForNames();
        if (!typeFirst)
            QTest::keyClicks(box(), QStringLiteral("atom"));
        EXPECT_EQ(shown(), QStringList{"GlobalAddAtom/関数"});
        EXPECT_EQ(boxes().boxes.size(), 1u);
        QTest::keyClick(box(), Qt::Key_Return);
        EXPECT_EQ(texts(clips()), QStringList{"GlobalAddAtom"});
    }
}

INSTANTIATE_TEST_SUITE_P(FindWindow, StoreReplacedWhileHeld, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "KeyFirst" : "ReadFirst"); });

// The main window's own keys and labels.
TEST_F(FindWindow, EnterAddsDeleteRemovesAndNothingStaysSelected) {
    names()->setFocus();
    names()->setCurrentRow(0);
    QTest::keyClick(names(), Qt::Key_Return);
    QTest::keyClick(names(), Qt::Key_Enter);
    child<QPushButton>(QStringLiteral("cmd0010_68"))->click();
    names()->setCurrentRow(0);
    QTest::keyClick(names(), Qt::Key_Return);
    ASSERT_EQ(texts(clips()), (QStringList{"AddAtom", "DeleteAtom"}));

    clips()->setCurrentRow(1);
    QTest::keyClick(clips(), Qt::Key_Delete);
    EXPECT_EQ(texts(clips()), QStringList{"AddAtom"});
    EXPECT_TRUE(clips()->selectedItems().isEmpty());
    QTest::keyClick(clips(), Qt::Key_Delete);
    EXPECT_EQ(clips()->count(), 1) << "a second Delete has nothing selected to remove";
}

TEST_F(FindWindow, TheSameNameFromTwoCategoriesShowsWhichIsWhich) {
    openFindReady();
    QTest::keyClicks(box(), QStringLiteral("pointapi"));
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(texts(clips()), (QStringList{"POINTAPI (定数)", "POINTAPI (型)"}));
    clips()->setCurrentRow(0);
    QTest::keyClick(clips(), Qt::Key_Delete);
    EXPECT_EQ(texts(clips()), QStringList{"POINTAPI"});
}

// A character a unit wide, so the folds can be written out.
TEST(TipWrap, FoldsAtBlanksAndCommasIndentsAndDropsNothing) {
    const auto length = [](const QString& s) {
        return int(s.size());
    };
    const struct {
        QString text;
        int width;
        QString folded;
    } cases[] = {
        {"Declare Function F Lib \"k\" () As Long", 80, "Declare Function F Lib \"k\" () As Long"},
        {"Declare Function F Lib \"k\" (ByVal a As Long, ByVal b As Long) As Long", 30,
         "Declare Function F Lib \"k\"\n    (ByVal a As Long, ByVal b\n    As Long) As Long"},
        {"F(ByVal a As Long,ByVal b As Long)", 20, "F(ByVal a As Long,\n    ByVal b As Long)"},
        // Members fold under their own tab; a word too wide is broken.
        {"Type T\n\tlpszVeryLongMemberName As Long\nEnd Type", 16,
         "Type T\n\tlpszVeryLongMem\n\t    berName As\n\t    Long\nEnd Type"},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        const QString folded = TipWrap::wrap(c.text, c.width, length);
        EXPECT_EQ(folded, c.folded) << c.text.toStdString();
        for (const QString& line : folded.split('\n'))
            EXPECT_LE(line.size(), c.width) << line.toStdString();
        EXPECT_EQ(QString(folded).remove(QRegularExpression("\\s")),
                  QString(c.text).remove(QRegularExpression("\\s")));
    }
}

// A Declare wider than the screen comes folded in the tip, whole.
TEST_F(FindWindow, ALongDeclarationsTipIsFoldedToTheScreen) {
    m_form.reset();
    ConversionRun run;
    const QString params = QStringLiteral("ByVal argumentNumber%1 As Long");
    QStringList list;
    for (int i = 0; i < 40; ++i)
        list << params.arg(i);
    const QString declare = "Declare Function Wide Lib \"k\" (" + list.join(", ") + ") As Long";
    run.run(writeFile(QStringLiteral("wide.txt"), (declare + "\r\n").toUtf8()));
    ASSERT_TRUE(run.Converted);
    gJet.Disconnect();
    m_form = std::make_unique<frmVorquel>();
    m_form->OpenScreen();
    child<QPushButton>(QStringLiteral("cmd0010_87"))->click();
    ASSERT_EQ(names()->count(), 1);
    const QRect row = names()->visualItemRect(names()->item(0));
    QHelpEvent hover(QEvent::ToolTip, row.center(), names()->viewport()->mapToGlobal(row.center()));
    QCoreApplication::sendEvent(names()->viewport(), &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    const QString plain = shown.toPlainText();
    EXPECT_GT(plain.count('\n'), 2) << plain.toStdString();
    EXPECT_EQ(QString(plain).remove(QRegularExpression("\\s")),
              QString(declare).remove(QRegularExpression("\\s")));
    QToolTip::hideText();
}

TEST_F(FindWindow, HoveringANameShowsItsCopyText) {
    const QRect row = names()->visualItemRect(names()->item(0));
    QHelpEvent hover(QEvent::ToolTip, row.center(), names()->viewport()->mapToGlobal(row.center()));
    QCoreApplication::sendEvent(names()->viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Declare Function AddAtom")))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
}

// The store replaced between the check and the read of a preview or a
// tooltip (the test seam stands where a race would): the text shown is never
// that of the declaration the old ID names in the new store.
class ReplacedBetweenReads : public FindWindow {
protected:
    // AddAtom and DeleteAtom swap IDs in the new store.
    void replaceAtTheNextRead() {
        CJet::Hold::setBetweenSteps([this] {
            CJet::Hold::setBetweenSteps(nullptr);
            ConversionRun run;
            run.run(
                writeFile(QStringLiteral("swapped.txt"),
                          "Declare Function DeleteAtom Lib \"kernel32\" (ByVal n As Integer) As Integer\r\n"
                          "Declare Function AddAtom Lib \"kernel32\" Alias \"AddAtomA\" (ByVal s As String) "
                          "As Integer\r\n"));
            ASSERT_TRUE(run.Converted);
            gJet.Disconnect();
        });
    }
    void TearDown() override {
        CJet::Hold::setBetweenSteps(nullptr);
        FindWindow::TearDown();
    }
};

TEST_F(ReplacedBetweenReads, ThePreviewShowsTheSelectedNamesText) {
    openFindReady();
    QTest::keyClicks(box(), QStringLiteral("atom"));
    ASSERT_EQ(shown(), (QStringList{"AddAtom/関数", "DeleteAtom/関数"}));
    replaceAtTheNextRead();
    QTest::keyClick(box(), Qt::Key_Down);
    // The old results go with the old store; the new names come back read.
    EXPECT_TRUE(preview().isEmpty()) << preview().toStdString();
    waitForNames();
    ASSERT_GE(selectedResult(), 0);
    const QString name = results()->model()->index(selectedResult(), 0).data().toString();
    EXPECT_TRUE(preview().startsWith(QStringLiteral("Declare Function ") + name + QLatin1Char(' ')))
        << name.toStdString() << ": " << preview().toStdString();
    EXPECT_EQ(boxes().boxes.size(), 1u);
}

TEST_F(ReplacedBetweenReads, ATooltipShowsNothingOfAnotherDeclaration) {
    ASSERT_EQ(names()->item(0)->text(), QStringLiteral("AddAtom"));
    replaceAtTheNextRead();
    const QRect row = names()->visualItemRect(names()->item(0));
    QHelpEvent hover(QEvent::ToolTip, row.center(), names()->viewport()->mapToGlobal(row.center()));
    QCoreApplication::sendEvent(names()->viewport(), &hover);
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("DeleteAtom")))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
    EXPECT_EQ(boxes().boxes.size(), 1u);
}

} // namespace
