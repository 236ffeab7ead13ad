#pragma once

#include "lookup/ListEntry.h"

#include <QStringList>

#include <vector>

// What the clip list shows for its entries: the name, and where the same
// name (without regard to case) stands in the list from another category,
// the category after it, so "POINTAPI (型)" and "POINTAPI (定数)" can be told
// apart. Entries hold clip keys as item data.
namespace ClipLabels {

QStringList labels(const std::vector<ListEntry>& clips);

} // namespace ClipLabels
