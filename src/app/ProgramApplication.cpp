#include "app/ProgramApplication.h"

#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/MessagePresenter.h"
#include "platform/MousePointer.h"
#include "platform/ProgramEnd.h"

#include <exception>
#include <new>

namespace {
constexpr int StyleCritical = 16;
}

void ProgramApplication::untrapped(std::int32_t number, const QString& description) {
    MousePointer::set(MousePointer::Default);
    Messages::presenter().show({StyleCritical, Application::title(), untrappedText(number, description)});
    ProgramEnd::now(1);
}

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString ProgramApplication::untrappedText(std::int32_t number, const QString& description) {
    return QStringLiteral("実行時エラー '%1':\r\n\r\n%2").arg(number).arg(description);
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& e) {
        untrapped(e.number, e.description);
    } catch (const std::bad_alloc&) {
        untrapped(7, QStringLiteral("メモリが不足しています。"));
    } catch (const std::exception& e) {
        untrapped(51, QString::fromLocal8Bit(e.what()));
    }
}
