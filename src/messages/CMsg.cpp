#include "messages/CMsg.h"

#include "messages/StringTable.h"
#include "platform/Application.h"
#include "platform/ErrorState.h"
#include "platform/MessagePresenter.h"
#include "platform/MousePointer.h"

namespace {

constexpr int StyleError = 48;
constexpr int StyleQuestion = 49;
constexpr int StyleInformation = 64;

const QString CrLf = QStringLiteral("\r\n");

// Puts the default pointer up for as long as a box is open, and gives the
// caller's pointer back afterwards, also when showing the box fails.
class DefaultPointerWhileOpen {
public:
    DefaultPointerWhileOpen() : m_saved(MousePointer::get()) { MousePointer::set(MousePointer::Default); }
    ~DefaultPointerWhileOpen() { MousePointer::set(m_saved); }
    DefaultPointerWhileOpen(const DefaultPointerWhileOpen&) = delete;
    DefaultPointerWhileOpen& operator=(const DefaultPointerWhileOpen&) = delete;

private:
    int m_saved;
};

} // namespace

CMsg gMsg;

int CMsg::showFramed(int style, const QString& text) {
    DefaultPointerWhileOpen pointer;
    return Messages::presenter().show({style, Application::title(), text});
}

std::int32_t CMsg::ExitApplication() {
    DefaultPointerWhileOpen pointer;
    return Question(Application::title() + QStringLiteral("を終了しますよぉ。"));
}

void CMsg::Error(const QString& argMessage) {
    showFramed(StyleError, argMessage);
}

void CMsg::Procedure(const QString& name) {
    m_procedure = name;
}

QString CMsg::systemErrorText() const {
    const AppError& error = ErrorState::current();
    return QStringLiteral("ｼｽﾃﾑｴﾗｰが発生しましたぁ。") + LoadResString(101) +
           QStringLiteral("に連絡してくだしゃい。") + CrLf + CrLf + QStringLiteral("[Details] = ") +
           error.description + CrLf + QStringLiteral("[Code] = ") + QString::number(error.number) + CrLf +
           QStringLiteral("[Procedure] = ") + m_procedure + CrLf;
}

void CMsg::SystemError() {
    showFramed(StyleError, systemErrorText());
}

std::int32_t CMsg::Question(const QString& argMsg) {
    return showFramed(StyleQuestion, argMsg);
}

void CMsg::Information(const QString& argMessage) {
    showFramed(StyleInformation, argMessage);
}
