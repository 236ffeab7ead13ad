#include "look/WholeRows.h"

#include <QListWidget>

#include <algorithm>

namespace WholeRows {

int rowHeight(QListWidget* list) {
    list->ensurePolished();
    if (list->count() > 0)
        return list->sizeHintForRow(0);
    // An empty list has no row to measure: a probe with Latin and Japanese
    // letters, which may come from different faces, stands in for one.
    list->addItem(QStringLiteral("Ag定ﾞ"));
    const int height = list->sizeHintForRow(0);
    delete list->takeItem(0);
    return height;
}

void fit(QListWidget* list) {
    const int row = rowHeight(list);
    if (row <= 0)
        return;
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    const int frame = 2 * list->frameWidth();
    const int rows = std::max(1, (list->height() - frame) / row);
    list->resize(list->width(), frame + rows * row);
}

} // namespace WholeRows
