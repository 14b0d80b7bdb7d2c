// The country editor's grid: the PREFIX and COUNTRY columns of the country table.
#pragma once

#include <QAbstractTableModel>

namespace vexta {

class TCountryTable;

class TCountryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCountryTableModel(const TCountryTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table changed as a whole (opened, rebuilt, a record added).
    void Reset();

private:
    const TCountryTable& table_;
};

}  // namespace vexta
