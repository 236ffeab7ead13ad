#pragma once

#include "lookup/ScopeRewrite.h"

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
