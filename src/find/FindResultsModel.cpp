#include "find/FindResultsModel.h"

namespace {
const QString CategoryCaptions[] = {QStringLiteral("関数"), QStringLiteral("定数"), QStringLiteral("型")};
}

void FindResultsModel::setResults(std::vector<const NameMatcher::Entry*> results) {
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
}

const NameMatcher::Entry* FindResultsModel::entry(int row) const {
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
    const NameMatcher::Entry* e = entry(index.row());
    if (!e || role != Qt::DisplayRole)
        return {};
    if (index.column() == 0)
        return e->name;
    return e->category >= 0 && e->category < 3 ? CategoryCaptions[e->category] : QString();
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("名前") : QStringLiteral("分類");
}
