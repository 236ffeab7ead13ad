#pragma once

#include "lookup/NameMatcher.h"

#include <QAbstractTableModel>

#include <vector>

// The find window's results: name and category. A model rather than list
// items, so that thousands of matches cost only the rows on screen.
class FindResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResults(std::vector<const Declaration*> results);
    const Declaration* entry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<const Declaration*> m_results;
};
