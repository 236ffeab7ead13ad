#pragma once

#include "lookup/Lookup.h"
#include "lookup/NameMatcher.h"

// Every declaration of the store, read once for finding: names in the order
// of the main window's name list, texts as the copy joins them.
namespace StoreNames {

// Opens the store and closes it again. Store failures are reported by gJet;
// a failing query throws AppError.
NameMatcher load(const Lookup::TableNameList& tables);

// The category's word as the command line writes it: functions, constants,
// types.
QString categoryWord(int category);

} // namespace StoreNames
