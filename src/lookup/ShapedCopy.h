#pragma once

#include "lookup/CopyOptions.h"
#include "lookup/Declaration.h"
#include "lookup/Lookup.h"

#include <QString>

#include <vector>

// The heart of copying: what Copy, the previews and the command line write
// for a list of declarations.
namespace ShapedCopy {

// The copy text of the declarations (by category and ID; the texts they
// carry are not used, the store is read) shaped by options; with Stored and
// no types each declaration's text in order, a line that declares several
// of them once. Opens the store for the whole run and closes it at the end;
// store failures are reported by gJet.
QString compose(const Lookup::TableNameList& tables, const std::vector<Declaration>& clips,
                const CopyOptions& options);

// The first lines of a copy text, with a line "…" after them when more
// were left out; for tooltips, which must stay on the screen.
QString firstLines(const QString& text, int lines);

} // namespace ShapedCopy
