#pragma once

#include "store/StoreStamp.h"

#include <QString>

#include <optional>

// Keeps the stamp of the store that the window's lists were read from, so that
// a store rebuilt or removed by another program (vorquel-cli, a second user
// action) is noticed before an ID read from the old one is used again: the same
// ID names another declaration in a rebuilt store.
//
// The window asks before every listing, pick and copy. Nothing here touches a
// widget; what the window does about a change is its own business.
class StoreWatch {
public:
    enum class Change {
        None,     // still the store the lists came from
        Replaced, // another store stands at the path now
        Removed,  // no store at the path any more
    };

    // Compares the store at path with the one remembered, and remembers what
    // it finds. The first look after construction or forget() only remembers:
    // there is nothing read from an earlier store to protect yet.
    Change check(const QString& path);

    // Whether the store at path is the one remembered; remembers nothing. For
    // the last moment before a result read from the store is handed out.
    bool unchanged(const QString& path) const;

    // Takes the store at path as the one the lists come from, whatever it was
    // before: after the window rebuilt the store itself.
    void remember(const QString& path);

    void forget() { m_known.reset(); }

    // What the user is told about a change; empty for Change::None.
    static QString message(Change change);

private:
    std::optional<StoreStamp> m_known;
};
