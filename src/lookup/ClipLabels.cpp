#include "lookup/ClipLabels.h"

#include <QHash>

namespace ClipLabels {

QStringList labels(const std::vector<Declaration>& clips) {
    // The categories each folded name appears in, as bits.
    QHash<QString, unsigned> categories;
    for (const Declaration& entry : clips)
        categories[entry.name.toCaseFolded()] |= 1u << entry.category;
    QStringList shown;
    for (const Declaration& entry : clips) {
        const unsigned mask = categories.value(entry.name.toCaseFolded());
        const bool shared = (mask & (mask - 1)) != 0;
        shown << (shared && Category::exists(entry.category)
                      ? QStringLiteral("%1 (%2)").arg(entry.name, Category::of(entry.category).caption)
                      : entry.name);
    }
    return shown;
}

} // namespace ClipLabels
