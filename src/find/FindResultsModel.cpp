#include "find/FindResultsModel.h"

#include "store/Category.h"

void FindResultsModel::setResults(std::vector<const Declaration*> results) {
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
}

const Declaration* FindResultsModel::entry(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_results.size()
               ? m_results[static_cast<std::size_t>(row)]
               : nullptr;
}

int FindResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_results.size());
}

int FindResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant FindResultsModel::data(const QModelIndex& index, int role) const {
    const Declaration* e = entry(index.row());
    if (!e || role != Qt::DisplayRole)
        return {};
    // Found by an exported name: that name too, or the row would not say
    // why it is there.
    if (index.column() == 0)
        return e->foundBy.isEmpty() ? e->name : QStringLiteral("%1 (%2)").arg(e->name, e->foundBy);
    return Category::exists(e->category) ? Category::of(e->category).caption : QString();
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("名前") : QStringLiteral("分類");
}
