#include "messages/CMsg.h"
#include "messages/ReportThenEnd.h"
#include "platform/Application.h"
#include "platform/ErrorState.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"
#include "support/TestSupport.h"

using TestSupport::ProgramFixture;

class MessageService : public ProgramFixture {};

TEST_F(MessageService, EachMemberShowsItsStyleWithTheCurrentTitle) {
    gMsg.Error(QStringLiteral("e"));
    Application::setTitle(QStringLiteral("Other"));
    gMsg.Information(QStringLiteral("i"));
    boxes().answers = {2};
    EXPECT_EQ(gMsg.Question(QStringLiteral("q")), 2);

    ASSERT_EQ(boxes().boxes.size(), 3u);
    EXPECT_EQ(boxes().boxes[0].style, 48);
    EXPECT_EQ(boxes().boxes[0].title, QStringLiteral("Vorquel"));
    EXPECT_EQ(boxes().boxes[1].style, 64);
    EXPECT_EQ(boxes().boxes[1].title, QStringLiteral("Other"));
    EXPECT_EQ(boxes().boxes[2].style, 49);
    EXPECT_EQ(boxes().boxes[2].text, QStringLiteral("q"));
}

TEST_F(MessageService, ExitApplicationAsksWithTheTitleAndPassesTheAnswerOn) {
    for (int answer : {1, 2}) {
        boxes().answers = {answer};
        EXPECT_EQ(gMsg.ExitApplication(), answer);
    }
    EXPECT_EQ(boxes().boxes.back().text, QStringLiteral("Vorquelを終了しますよぉ。"));
    EXPECT_EQ(boxes().boxes.back().style, 49);
}

TEST_F(MessageService, BoxesShowTheDefaultPointerAndRestoreTheCallers) {
    for (int callerPointer : {MousePointer::Hourglass, MousePointer::Default}) {
        MousePointer::set(callerPointer);
        gMsg.Error(QStringLiteral("x"));
        gMsg.ExitApplication();
        EXPECT_EQ(MousePointer::get(), callerPointer);
    }
    for (int seen : boxes().pointersSeen)
        EXPECT_EQ(seen, MousePointer::Default);
}

TEST_F(MessageService, SystemErrorReportIsExactByteForByte) {
    const QString header = QStringLiteral("ｼｽﾃﾑｴﾗｰが発生しましたぁ。開発ﾁｰﾑに連絡してくだしゃい。\r\n\r\n");
    // Never set: the procedure line is empty.
    ErrorState::record(AppError(3024, QStringLiteral("a\r\nb")));
    gMsg.SystemError();
    EXPECT_EQ(boxes().boxes.back().text,
              header + QStringLiteral("[Details] = a\r\nb\r\n[Code] = 3024\r\n[Procedure] = \r\n"));
    EXPECT_EQ(boxes().boxes.back().style, 48);

    gMsg.Procedure(QStringLiteral("frmVorquel.OpenScreen"));
    ErrorState::record(AppError(-2147221504, QStringLiteral("centring failed")));
    gMsg.SystemError();
    EXPECT_EQ(boxes().boxes.back().text,
              header + QStringLiteral("[Details] = centring failed\r\n[Code] = -2147221504\r\n"
                                      "[Procedure] = frmVorquel.OpenScreen\r\n"));
}

TEST_F(MessageService, TrappedOperationsReportThenEnd) {
    bool ranOn = false;
    try {
        trapped(QStringLiteral("frmVorquel.Copy"), [] { throw AppError(5, QStringLiteral("bad call")); });
        ranOn = true;
    } catch (const ProgramEnd::Ended&) {
    }
    EXPECT_FALSE(ranOn);
    ASSERT_EQ(boxes().boxes.size(), 1u);
    EXPECT_TRUE(boxes().boxes[0].text.endsWith(
        QStringLiteral("[Details] = bad call\r\n[Code] = 5\r\n[Procedure] = frmVorquel.Copy\r\n")));
    // Errors that are not ours are still reported, not crashed on.
    EXPECT_THROW(trapped(QStringLiteral("x"), [] { throw std::bad_alloc(); }), ProgramEnd::Ended);
    EXPECT_TRUE(boxes().boxes.back().text.contains(QStringLiteral("[Code] = 7\r\n")));
}
