#pragma once

#include "lookup/Declaration.h"
#include "lookup/Lookup.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// Everything the web page shows and copies, read from the store in one go:
// the declarations of each category in the order of the name list, each
// with the keys finding compares against and its copy text.
namespace SiteData {

// A declaration another one needs in a copy "with the types it uses": its
// category and its place in that category's list.
struct Reference {
    int category = 0;
    int index = 0;

    bool operator==(const Reference&) const = default;
};

// A declaration with what the page needs besides it: the keys it finds by
// and, resolved to places in the lists, what a copy of it brings along.
// The page looks nothing up by name, so these are its own shape.
struct Entry {
    // With its text as Copy writes it.
    Declaration declaration;
    QString foldedName;
    QString foldedText;
    // The other names a function is found by (its exported names), as
    // written and folded, in the same order.
    QStringList aliases;
    QStringList foldedAliases;
    // What a copy of this declaration with the types it uses writes before
    // it, in the order the text names them, each resolved to the store's
    // declaration of that name; unknown names are left out.
    std::vector<Reference> uses;
    // Where the copy's bookkeeping of what is already written files this
    // declaration: its own place, or the first declaration of the same
    // name (without regard to case) that a dependency resolves to.
    int sameAs = 0;
    // On the first of several constants of one name: every declaration of
    // the name in store order, all of which a dependency on the name
    // brings, and what their texts together use.
    std::vector<int> group;
    std::vector<Reference> groupUses;
};

using Categories = std::array<std::vector<Entry>, Category::Count>;

// Opens the store and closes it again. A failing query, or an ID that no
// clip key can hold, throws AppError.
Categories read(const Lookup::TableNameList& tables);

} // namespace SiteData
