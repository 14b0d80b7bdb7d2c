#include "cluster/DxMonitorModel.h"

#include "cluster/SpotStatus.h"

namespace vexta {

void TDxMonitorModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

void TDxMonitorModel::Recolour()
{
    if (list_.RowCount() > 0)
        emit dataChanged(index(0), index(list_.RowCount() - 1));
}

int TDxMonitorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : list_.RowCount();
}

QVariant TDxMonitorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= list_.RowCount())
        return {};
    const TDxMonitorRow& row = list_.Row(index.row());
    switch (role) {
    case Qt::DisplayRole: return row.Line;
    case Qt::BackgroundRole: return spot_status::Background(row.Status);
    case Qt::ForegroundRole: return QColor(Qt::black);
    default: return {};
    }
}

}  // namespace vexta
