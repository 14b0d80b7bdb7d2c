/*
 * Presents the country table's PREFIX and COUNTRY as a flat two-column model, reading each cell
 * straight from the table's records. The model keeps no copy, so its owner must call Reset
 * whenever the table reopens or changes.
 */
#include "core/CountryTableModel.h"

#include "core/CountryTable.h"

namespace vexta {

TCountryTableModel::TCountryTableModel(const TCountryTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{
}

int TCountryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !table_.IsOpen() ? 0 : table_.RecordCount();
}

int TCountryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TCountryTableModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served; any row at or past rowCount, which is 0 while the table is
    // closed, gives an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const TCountryRecord& record = table_.Record(index.row());
    return index.column() == 0 ? record.Prefix : record.Country;
}

QVariant TCountryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return section == 0 ? QString("PREFIX") : QString("COUNTRY");
}

void TCountryTableModel::Reset()
{
    // An empty reset still makes every attached view drop its rows and query them all again.
    beginResetModel();
    endResetModel();
}

}  // namespace vexta
