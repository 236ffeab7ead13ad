#include "lookup/PreviewText.h"

#include "lookup/ClipKey.h"

namespace PreviewText {

QString of(const Lookup::TableNameList& tables, const QString& name, std::int32_t id, int category,
           const CopyOptions& options) {
    return ShapedCopy::compose(tables, {ListEntry{name, ClipKey::make(id, category)}}, options);
}

} // namespace PreviewText
