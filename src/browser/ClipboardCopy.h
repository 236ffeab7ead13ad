#pragma once

#include <QString>

// The one step of Copy that needs the windowing system.
namespace ClipboardCopy {

// Puts text on the system clipboard in its text format. What else the
// clipboard held is replaced along with it.
void putText(const QString& text);

} // namespace ClipboardCopy
