/*
 * A Qt table over its own copy of band map rows and two marker rows: SetRows resets the whole
 * model, while SetMarkers and Recolour only signal changed cells, and data draws text, marker
 * arrows and colours from the stored row.
 */
#include "cluster/BandMapModel.h"

#include "cluster/SpotStatus.h"

namespace vexta {

void TBandMapModel::SetRows(std::vector<TBandMapEntry> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Both the old and the new row of each marker are refreshed, so the old arrow is cleared; -1 or a
// row past the end is skipped by MarkerChanged.
void TBandMapModel::SetMarkers(int radio1Row, int radio2Row)
{
    const int old1 = radio1_, old2 = radio2_;
    radio1_ = radio1Row;
    radio2_ = radio2Row;
    MarkerChanged(old1, colRadio1);
    MarkerChanged(radio1_, colRadio1);
    MarkerChanged(old2, colRadio2);
    MarkerChanged(radio2_, colRadio2);
}

void TBandMapModel::MarkerChanged(int row, int column)
{
    if (row >= 0 && row < int(rows_.size()))
        emit dataChanged(index(row, column), index(row, column));
}

// Signals every cell as changed so views read the status backgrounds again; an empty table signals
// nothing.
void TBandMapModel::Recolour()
{
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, colCount - 1));
}

int TBandMapModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TBandMapModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}

QVariant TBandMapModel::data(const QModelIndex& index, int role) const
{
    // A row past the end, e.g. from a view still on the old rows, reads as empty.
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const TBandMapEntry& row = rows_[size_t(index.row())];
    const int col = index.column();
    const bool marked = (col == colRadio1 && index.row() == radio1_) || (col == colRadio2 && index.row() == radio2_);
    switch (role) {
    case Qt::DisplayRole:
        if (col == colFreq)
            return row.FreqText;
        if (col == colCall)
            return row.Call;
        // The radio columns show ">" only on the marked row and nothing elsewhere.
        if (marked)
            return QStringLiteral(">");
        return {};
    case Qt::BackgroundRole:
        if (col == colRadio1)
            return QColor(marked ? Qt::green : Qt::white);
        if (col == colRadio2)
            return QColor(marked ? Qt::cyan : Qt::white);
        // Every column other than the two radio columns is coloured by the row's tracker status.
        return spot_status::Background(row.Status);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return col == colFreq ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

}  // namespace vexta
