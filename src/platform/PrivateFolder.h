#pragma once

#include <QString>

// A folder that belongs to the user alone: whatever lies in it was put there
// by the user's own programs. The single-instance lock and its socket live in
// one, so that another user can neither plant a lock that turns every start
// away nor listen where our hand-over goes.
namespace PrivateFolder {

// Whether path is such a folder now: a folder, not a symbolic link, owned by
// the user running the program, closed to group and others.
bool isPrivate(const QString& path);

// Makes path a private folder when it can be made one: creates it (and its
// parents) when it is missing, and closes an own folder that is open to
// others. A path owned by someone else, or a link, is left as it is. Returns
// whether path is private afterwards.
bool make(const QString& path);

// Where the program keeps its lock and socket: the session's runtime folder
// (XDG_RUNTIME_DIR) when it passes isPrivate, else a folder of the program's
// own in the user's cache folder. Empty when neither is private.
QString forRuntimeFiles();

} // namespace PrivateFolder
