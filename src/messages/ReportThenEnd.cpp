#include "messages/ReportThenEnd.h"

#include "messages/CMsg.h"
#include "platform/ErrorState.h"
#include "platform/ProgramEnd.h"

void reportThenEnd(const QString& failureName, const AppError& error) {
    ErrorState::record(error);
    gMsg.Procedure(failureName);
    gMsg.SystemError();
    ProgramEnd::now(1);
}
