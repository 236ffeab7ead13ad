#pragma once

#include "lookup/ListEntry.h"
#include "lookup/Lookup.h"
#include "lookup/ScopeRewrite.h"

#include <QString>

#include <vector>

// How Copy and the previews shape the text: the scope word, and whether
// the types the picks use come first.
struct CopyOptions {
    Scope scope = Scope::Stored;
    bool withTypes = false;

    bool operator==(const CopyOptions&) const = default;

    // The user's choice as stored in their settings; the defaults when
    // nothing (or nothing readable) is stored. Saving throws AppError when
    // the settings cannot be written.
    static CopyOptions load();
    void save() const;
};

namespace ShapedCopy {

// The copy text of clip entries (item data the clip key) shaped by options;
// with Stored and no types exactly what ClipList::CopyText gives. Opens the
// store for the whole run and closes it at the end; store failures are
// reported by gJet.
QString compose(const Lookup::TableNameList& tables, const std::vector<ListEntry>& clips,
                const CopyOptions& options);

// The first lines of a copy text, with a line "…" after them when more
// were left out; for tooltips, which must stay on the screen.
QString firstLines(const QString& text, int lines);

} // namespace ShapedCopy
