#pragma once

#include <QString>

// What the file at a store path is, found out without changing it: before
// the command line replaces or reads a file it was pointed at, it makes sure
// the file is a declaration store and not, say, the declaration file itself.
struct StoreProbe {
    enum class Kind {
        Missing,  // nothing there (a new store may be made)
        Store,    // a declaration store
        NotAFile, // a folder, device, pipe or socket
        Foreign,  // a file that is no declaration store
        Locked,   // another program holds the store locked
    };
    Kind kind = Kind::Missing;
    // Why a file is Foreign, in SQLite's or our words.
    QString detail;

    // With trustMark, a file that carries our mark in its header counts as a
    // store without opening it; without, the tables are always looked at
    // (which is also what finds a store that is locked). A store of an older
    // build, made before the mark, counts when it holds the four tables.
    static StoreProbe examine(const QString& path, bool trustMark);
};
