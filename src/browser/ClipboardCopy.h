#pragma once

#include "lookup/ClipList.h"

#include <QString>

// The one step of Copy that needs the windowing system.
namespace ClipboardCopy {

// Puts text on the system clipboard in its text format. What else the
// clipboard held is replaced along with it.
void putText(const QString& text);

// The Copy button: the clip list's copy text onto the clipboard; nothing
// when the list is empty. Failures as ClipList::CopyDefinitions.
bool CopyDefinitions(const ClipList& clips, const Lookup::TableNameList& tables,
                     const CopyOptions& options = {});

} // namespace ClipboardCopy
