#pragma once

#include "lookup/CopyOptions.h"
#include "lookup/Declaration.h"
#include "lookup/Lookup.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The clip list: the picked declarations, in the order of picking, each
// found again by its clip key. A declaration stands in it once: a second
// Declare of the same name does not compile, so picking it again finds the
// entry already there. The main window's list box mirrors entries(): it
// appends, removes or clears a row whenever the matching call here reports
// a change, and passes its selected row (or -1) in.
class ClipList {
public:
    // Where the copy text goes; the window puts it on the clipboard.
    using TextSink = std::function<void(const QString&)>;

    const std::vector<Declaration>& entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // A double-click on the name list: adds names[selectedIndex] (see add),
    // under the hourglass, and returns the row that holds it. Does nothing
    // and returns nothing when no name is selected (an index outside the
    // list). Any failure, an ID too large for a key among them, is reported
    // as frmVorquel.lst0010_DblClick and ends the program.
    std::optional<int> addPick(const std::vector<Declaration>& names, int selectedIndex);

    // Adds a declaration unless it is there already; returns its row either
    // way. Throws AppError 6 for an ID that no clip key can hold.
    int add(const Declaration& entry);

    // The row of the entry with this clip key, or -1.
    int indexOf(ClipKey key) const;

    // Appends an entry whatever the list holds: the command line shows what
    // it is asked for, a name given twice twice.
    void append(const Declaration& entry) { m_entries.push_back(entry); }

    // Removes the entry at selectedIndex; false, and nothing changes, when
    // no entry is selected.
    bool removeSelected(int selectedIndex);

    void clear() { m_entries.clear(); }

    // The copy text of the whole list: each entry's declaration text (see
    // Lookup::definitionText), first to last, shaped by the copy options
    // where they ask for more (see ShapedCopy::compose). Opens the store for
    // the whole run and closes it at the end. Store failures are reported by
    // gJet; other errors pass to the caller.
    QString copyText(const Lookup::TableNameList& tables, const CopyOptions& options = {}) const;

    // Copy: builds the copy text and hands it to sink. Nothing happens when
    // the list is empty, so whatever the clipboard held stays there; the
    // result says whether anything was copied. Any failure other than the
    // store's is reported as frmVorquel.Copy and ends the program.
    bool CopyDefinitions(const Lookup::TableNameList& tables, const TextSink& sink,
                         const CopyOptions& options = {}) const;

private:
    std::vector<Declaration> m_entries;
};
