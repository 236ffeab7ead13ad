/*
 * Drives real QMessageBox dialogs through the message presenter and answers each one from the
 * event loop as a user would. answerNextBox queues a zero-delay timer before the call that opens a
 * box. The box's own modal loop then runs the timer, which records what the box shows in a Seen
 * and answers it. The tests cover return values, icons and button counts, plain-text display, the
 * wait cursor during a box, which window owns a box, and where activation and focus go once it
 * closes.
 */
#include "look/DialogOwner.h"
#include "look/QtMessagePresenter.h"
#include "look/QtMousePointer.h"
#include "messages/CMsg.h"
#include "platform/Application.h"
#include "platform/MousePointer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool defaultIsOk = false;
    // Starts true so that a box that never ran the timer cannot pass a check that the override
    // cursor was gone.
    bool overrideCursor = true;
};

// Answers the next box from the event loop, as a user would, and notes what it showed.
void answerNextBox(Seen& seen, std::function<void(QMessageBox*)> answer) {
    // seen is captured by reference; each caller keeps it alive across the call that shows the
    // box, so the record lands in the caller's variable.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.defaultIsOk = box->defaultButton() == box->button(QMessageBox::Ok);
        seen.overrideCursor = QGuiApplication::overrideCursor() != nullptr;
        answer(box);
    });
}

class RealBoxes : public ::testing::Test {
protected:
    // Runs once for the suite, before its first test. It installs the Qt presenter and pointer and
    // sets the title that each box's caption is checked against.
    static void SetUpTestSuite() {
        Messages::setPresenter(std::make_unique<QtMessagePresenter>());
        QtMousePointer::install();
        Application::setTitle(QStringLiteral("Vorquel"));
    }
};

TEST_F(RealBoxes, QuestionAnswersOkOnlyForOk) {
    const struct {
        const char* how;
        std::function<void(QMessageBox*)> answer;
        int expected;
    } cases[] = {
        {"Enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, 1},
        {"Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, 2},
        {"close box", [](QMessageBox* b) { b->close(); }, 2},
        {"Cancel", [](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); }, 2},
    };
    for (const auto& c : cases) {
        Seen seen;
        answerNextBox(seen, c.answer);
        // Question gives 1 when Return presses the default OK; Escape, the close box and Cancel
        // all give 2.
        EXPECT_EQ(gMsg.Question(QStringLiteral("続けますか")), c.expected) << c.how;
        EXPECT_EQ(seen.title, QStringLiteral("Vorquel"));
        EXPECT_EQ(seen.text, QStringLiteral("続けますか"));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.buttons, 2);
        EXPECT_TRUE(seen.defaultIsOk);
    }
}

TEST_F(RealBoxes, NotesAndErrorsHaveOneButtonAndTheirIcon) {
    Seen error, note;
    answerNextBox(error, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); });
    gMsg.Error(QStringLiteral("e"));
    answerNextBox(note, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); });
    gMsg.Information(QStringLiteral("i"));
    EXPECT_EQ(error.icon, QMessageBox::Warning);
    EXPECT_EQ(error.buttons, 1);
    EXPECT_EQ(note.icon, QMessageBox::Information);
    EXPECT_EQ(note.buttons, 1);
    // The run-time error box of an error nobody trapped.
    Seen stop;
    answerNextBox(stop, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); });
    // A presenter call with its own style number, title and text, as shown for an untrapped
    // run-time error, gets the critical icon.
    Messages::presenter().show({16, QStringLiteral("Vorquel"), QStringLiteral("実行時エラー '5':")});
    EXPECT_EQ(stop.icon, QMessageBox::Critical);
    EXPECT_EQ(stop.buttons, 1);
}

// A path may hold anything a folder name may: it is shown as written.
TEST_F(RealBoxes, TextThatLooksLikeMarkupIsShownAsWritten) {
    const QString text = QStringLiteral("/home/u/<b>x</b>&amp;<br>/Vorquel.mdb");
    QString shown;
    Qt::TextFormat format = Qt::RichText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // qt_msgbox_label is the object name of the label that QMessageBox shows its text in.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        format = label->textFormat();
        QTest::keyClick(box, Qt::Key_Return);
    });
    gMsg.Information(text);
    EXPECT_EQ(shown, text);
    // Plain text keeps the angle brackets and the entity as typed instead of rendering them.
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(RealBoxes, TheHourglassMakesWayForTheBoxAndComesBack) {
    MousePointer::set(MousePointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    Seen seen;
    answerNextBox(seen, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); });
    gMsg.ExitApplication();
    // The override cursor is gone while the box is up and comes back as the wait cursor after the
    // box closes.
    EXPECT_FALSE(seen.overrideCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    MousePointer::set(MousePointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

TEST_F(RealBoxes, AClosedOrStayOnTopWindowOwnsNoDialog) {
    QWidget main;
    main.show();
    QWidget closing;
    closing.show();
    QApplication::setActiveWindow(&closing);
    // A hidden window may still be reported as active; dialogOwner must pass over it and choose
    // the visible one.
    closing.hide(); // closed, maybe still active, soon deleted
    EXPECT_NE(dialogOwner(), &closing);
    EXPECT_EQ(dialogOwner(), &main);

    QWidget onTop(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    onTop.show();
    QApplication::setActiveWindow(&onTop);
    // A frameless stay-on-top window is passed over as well, even while it is active.
    EXPECT_EQ(dialogOwner(), &main);
}

TEST_F(RealBoxes, ABoxWhoseOwnerGoesAwayIsNoCrash) {
    auto* owner = new QWidget;
    owner->show();
    QApplication::setActiveWindow(owner);
    QTimer::singleShot(0, [owner] { delete owner; });
    // The owner is deleted while the box is open. The call still returns, with 2, the answer for
    // anything other than OK.
    EXPECT_EQ(gMsg.Question(QStringLiteral("q")), 2);
}

// Some window managers leave the activation with a box that has closed, and
// the keyboard then reaches no window of ours. The window the box came over
// is made active again, the focus where it was; here a stray window stands
// for the one that kept the activation.
TEST_F(RealBoxes, AClosedBoxGivesTheActivationBackWithTheFocusWhereItWas) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);

    QWidget stray;
    Seen seen;
    answerNextBox(seen, [&stray](QMessageBox* box) {
        box->accept();
        stray.show();
        QApplication::setActiveWindow(&stray);
    });
    gMsg.Information(QStringLiteral("i"));
    // Lets the queued activation change from the stray window be handled before the active window
    // and the focus are checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

} // namespace
