#pragma once

#include "lookup/CopyOptions.h"
#include "lookup/Lookup.h"

#include <QString>

#include <cstdint>

// One declaration's copy text as Copy would shape it, for the previews.
namespace PreviewText {

// Empty when the declaration is gone. Errors as ShapedCopy::compose.
QString of(const Lookup::TableNameList& tables, const QString& name, std::int32_t id, int category,
           const CopyOptions& options);

} // namespace PreviewText
