#include "lookup/PreviewText.h"

#include "lookup/ShapedCopy.h"

namespace PreviewText {

QString of(const Lookup::TableNameList& tables, const Declaration& declaration, const CopyOptions& options) {
    return ShapedCopy::compose(tables, {declaration}, options);
}

} // namespace PreviewText
