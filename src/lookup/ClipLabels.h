#pragma once

#include "lookup/Declaration.h"

#include <QStringList>

#include <vector>

// What the clip list shows for its entries: the name, and where the same
// name (without regard to case) stands in the list from another category,
// the category's caption after it, so "POINTAPI (型)" and "POINTAPI (定数)"
// can be told apart.
namespace ClipLabels {

QStringList labels(const std::vector<Declaration>& clips);

} // namespace ClipLabels
