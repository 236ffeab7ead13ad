#pragma once

#include "lookup/Lookup.h"
#include "lookup/NameMatcher.h"

#include <functional>

class Database;

// Every declaration of the store, read once for finding: names in the order
// of the main window's name list, texts as the copy joins them.
namespace StoreNames {

// Opens the store and closes it again. Store failures are reported by gJet;
// a failing query throws AppError.
NameMatcher load(const Lookup::TableNameList& tables);

// Reads from a connection the caller holds, on any thread that owns it; a
// caller that must read one store throughout wraps this in a transaction.
// betweenSteps, if given, runs after the type members are read and before
// the names.
NameMatcher load(Database& db, const Lookup::TableNameList& tables,
                 const std::function<void()>& betweenSteps = {});

// Reads the store at path through a read-only connection of its own, on
// whatever thread calls it, in one read transaction: every step reads the
// store as it was when the first began, whatever is put in its place.
NameMatcher loadFile(const QString& path, const Lookup::TableNameList& tables,
                     const std::function<void()>& betweenSteps = {});

} // namespace StoreNames
