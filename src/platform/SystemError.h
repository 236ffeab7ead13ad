#pragma once

#include <QString>

// The cause of a failed system call in words the user can act on, and the
// old run time's number for it, so that every front end names a full disk or
// a refused folder the same way.
namespace SystemError {

// The old run time's numbers for file errors.
constexpr int DiskFull = 61;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;

// The cause behind errno value error: "ディスクがいっぱいです" for ENOSPC, the
// system's own words for a cause we have no words of our own for; never
// empty, never "Unknown error".
QString describe(int error);

// DiskFull, PermissionDenied or PathFileAccessError.
int number(int error);

// Whether error means the disk (or the user's share of it) has no room left.
bool isDiskFull(int error);

} // namespace SystemError
