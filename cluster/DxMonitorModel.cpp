/*
 * Presents a copy of a TDxMonitorList as a one-column Qt list model. Refresh replaces that copy
 * inside a model reset. Recolour keeps the rows and only asks views to repaint them after the
 * status colours change.
 */
#include "cluster/DxMonitorModel.h"

#include "cluster/SpotStatus.h"

namespace vexta {

void TDxMonitorModel::Refresh(const TDxMonitorList& list)
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(size_t(list.RowCount()));
    for (int i = 0; i < list.RowCount(); ++i)
        rows_.push_back(list.Row(i));
    endResetModel();
}

void TDxMonitorModel::Recolour()
{
    // With no rows the last index would be -1, so nothing is emitted.
    if (!rows_.empty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

int TDxMonitorModel::rowCount(const QModelIndex& parent) const
{
    // Items in a flat list have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant TDxMonitorModel::data(const QModelIndex& index, int role) const
{
    // A stale index past the copied rows yields an empty QVariant.
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const TDxMonitorRow& row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return row.Line;
    case Qt::BackgroundRole: return spot_status::Background(row.Status);
    case Qt::ForegroundRole: return QColor(Qt::black);
    default: return {};
    }
}

}  // namespace vexta
