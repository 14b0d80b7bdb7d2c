// The general band map's grid: one row per spot of the last redraw's snapshot; columns radio-1 marker,
// radio-2 marker, frequency, colour strip, call. Frequency, strip and call take the status colour with
// black text; the markers show ">" on lime (radio 1) and aqua (radio 2).
#pragma once

#include "cluster/BandMapList.h"

#include <QAbstractTableModel>

#include <vector>

namespace vexta {

class TBandMapModel : public QAbstractTableModel {
public:
    enum TColumn { colRadio1, colRadio2, colFreq, colStrip, colCall, colCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<TBandMapEntry> rows);
    void SetMarkers(int radio1Row, int radio2Row);
    // The status colours changed: every row is painted again.
    void Recolour();

    const std::vector<TBandMapEntry>& Rows() const { return rows_; }
    int Radio1Row() const { return radio1_; }
    int Radio2Row() const { return radio2_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void MarkerChanged(int row, int column);

    std::vector<TBandMapEntry> rows_;
    int radio1_ = -1, radio2_ = -1;
};

}  // namespace vexta
