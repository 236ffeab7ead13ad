#pragma once

#include <QString>

// Where the store lives. Beside the program when the program runs from a
// folder of the user's own (a build folder, a portable copy): the user can
// see it, move it and delete it with the program. An installed program, or
// one in a folder the user cannot write, keeps it in the per-user data folder
// instead: a store there can always be rebuilt, and root running an installed
// program never writes into the system's bin folder. The window and
// vorquel-cli both ask here, so they always agree on the file.
namespace StoreLocation {

struct Folders {
    QString program;      // the running program's folder
    QString installedBin; // the install rules' bin folder
    QString perUser;      // the per-user data folder for Vorquel
};

// The rule itself, on the folders given.
QString storePathFor(const Folders& folders);

// The rule for the running program.
QString storePath();

// $XDG_DATA_HOME/Vorquel (or the platform's per-user data folder); a
// relative XDG_DATA_HOME counts as none.
QString perUserFolder();

// The per-user folder is ours to create, at the first conversion that needs
// it; any other folder is where the user put the program or named with
// --store, and must already exist (a failure there is left to the store's
// creation, which reports it with the path). Throws AppError naming the
// folder when the per-user folder cannot be made or written.
void prepareFolderFor(const QString& storePath);

} // namespace StoreLocation
