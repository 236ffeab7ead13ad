#pragma once

#include "platform/AppError.h"

// The error being handled right now. A trapping operation records the error it
// caught before it reports, so the report can show that error's own description
// and number without being handed them.
namespace ErrorState {

void record(const AppError& error);
const AppError& current();
void clear();

} // namespace ErrorState
