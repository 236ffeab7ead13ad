#include "lookup/ClipLabels.h"

#include "lookup/ClipKey.h"

#include <QHash>

namespace ClipLabels {

QStringList labels(const std::vector<ListEntry>& clips) {
    // The categories each folded name appears in, as bits.
    QHash<QString, int> categories;
    for (const ListEntry& entry : clips)
        categories[entry.text.toCaseFolded()] |= 1 << ClipKey::category(entry.itemData);
    static const QString words[] = {QStringLiteral("関数"), QStringLiteral("定数"), QStringLiteral("型")};
    QStringList shown;
    for (const ListEntry& entry : clips) {
        const int mask = categories.value(entry.text.toCaseFolded());
        const int category = ClipKey::category(entry.itemData);
        const bool shared = (mask & (mask - 1)) != 0;
        shown << (shared && category >= 0 && category < 3
                      ? QStringLiteral("%1 (%2)").arg(entry.text, words[category])
                      : entry.text);
    }
    return shown;
}

} // namespace ClipLabels
