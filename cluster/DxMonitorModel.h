// The DX monitor's grid: one column, one spot line per row in its status colour with black text. It
// shows the rows of the last refresh, so a burst of spots changes the grid once.
#pragma once

#include "cluster/DxMonitorList.h"

#include <QAbstractListModel>

#include <vector>

namespace vexta {

class TDxMonitorModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The rows are read again from the list.
    void Refresh(const TDxMonitorList& list);
    void Recolour();
    // The row shown at i; nullptr outside the rows.
    const TDxMonitorRow* Row(int i) const { return i >= 0 && i < int(rows_.size()) ? &rows_[size_t(i)] : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TDxMonitorRow> rows_;
};

}  // namespace vexta
