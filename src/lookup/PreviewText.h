#pragma once

#include "lookup/CopyOptions.h"
#include "lookup/Declaration.h"
#include "lookup/Lookup.h"

#include <QString>

// One declaration's copy text as Copy would shape it, for the previews.
namespace PreviewText {

// Empty when the declaration is gone. Errors as ShapedCopy::compose.
QString of(const Lookup::TableNameList& tables, const Declaration& declaration, const CopyOptions& options);

} // namespace PreviewText
