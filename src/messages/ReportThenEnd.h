#pragma once

#include "platform/AppError.h"

#include <QString>

#include <exception>
#include <new>
#include <utility>

// The uniform answer to an unexpected error: name the operation, show the
// system-error report, end the program at once.
[[noreturn]] void reportThenEnd(const QString& failureName, const AppError& error);

// Runs an operation that traps its own errors under the given failure name.
// Anything that is not an AppError is turned into one first, so the user
// still sees a report rather than a crash.
template <typename Operation> decltype(auto) trapped(const QString& failureName, Operation&& operation) {
    try {
        return std::forward<Operation>(operation)();
    } catch (const AppError& e) {
        reportThenEnd(failureName, e);
    } catch (const std::bad_alloc&) {
        reportThenEnd(failureName, AppError(7, QStringLiteral("メモリが不足しています。")));
    } catch (const std::exception& e) {
        reportThenEnd(failureName, AppError(51, QString::fromLocal8Bit(e.what())));
    }
}
