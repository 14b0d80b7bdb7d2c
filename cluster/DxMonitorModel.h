// The DX monitor's grid: one column, one spot line per row in its status colour with black text.
#pragma once

#include "cluster/DxMonitorList.h"

#include <QAbstractListModel>

namespace vexta {

class TDxMonitorModel : public QAbstractListModel {
public:
    TDxMonitorModel(const TDxMonitorList& list, QObject* parent = nullptr) : QAbstractListModel(parent), list_(list) {}

    // The list changed: the rows are read again.
    void Refresh();
    void Recolour();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const TDxMonitorList& list_;
};

}  // namespace vexta
