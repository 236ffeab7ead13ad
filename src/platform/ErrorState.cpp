#include "platform/ErrorState.h"

namespace {
AppError& slot() {
    static AppError error(0, QString());
    return error;
}
} // namespace

namespace ErrorState {

void record(const AppError& error) {
    slot() = error;
}
const AppError& current() {
    return slot();
}
void clear() {
    slot() = AppError(0, QString());
}

} // namespace ErrorState
