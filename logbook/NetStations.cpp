/*
 * Holds the net list's 149 rows in memory, each a fixed array of column texts plus a status,
 * addressed by 1-based row numbers. Every change goes through At's range check and then emits
 * RowChanged, so the window can redraw that row. Reads of rows out of range give empty text or
 * StatusNone. Calls and LoadCalls turn the rows into one call per row and back.
 */
#include "logbook/NetStations.h"

namespace vexta {

// All RowCount rows exist from the start, so At only has to check the range.
TNetStations::TNetStations(QObject* parent) : QObject(parent), rows_(RowCount) {}

TNetStations::TRow* TNetStations::At(int row)
{
    // Row 1 maps to rows_[0]; 0, negatives and rows past 149 give null.
    return row >= 1 && row <= RowCount ? &rows_[size_t(row - 1)] : nullptr;
}

const TNetStations::TRow* TNetStations::At(int row) const
{
    return row >= 1 && row <= RowCount ? &rows_[size_t(row - 1)] : nullptr;
}

QString TNetStations::Text(int row, int column) const
{
    const TRow* r = At(row);
    if (!r || column < 0 || column >= ColumnCount)
        return {};
    // cNumber is never stored; it always reads as the row number itself.
    return column == cNumber ? QString::number(row) : r->texts[size_t(column)];
}

void TNetStations::SetText(int row, int column, const QString& text)
{
    TRow* r = At(row);
    // cNumber cannot be written, and writing a row's current text again emits nothing.
    if (!r || column <= cNumber || column >= ColumnCount || r->texts[size_t(column)] == text)
        return;
    r->texts[size_t(column)] = text;
    emit RowChanged(row);
}

int TNetStations::Status(int row) const
{
    const TRow* r = At(row);
    return r ? r->status : StatusNone;
}

void TNetStations::SetStatus(int row, int status)
{
    TRow* r = At(row);
    // StatusNone is refused as well, so a row never returns to its as-made status once set.
    if (!r || (status != StatusWhite && status != StatusNeeded && status != StatusWorked && status != StatusQsl))
        return;
    r->status = status;
    emit RowChanged(row);
}

void TNetStations::ClearRow(int row)
{
    TRow* r = At(row);
    if (!r)
        return;
    // Clearing makes the row white, not StatusNone.
    r->texts = {};
    r->status = StatusWhite;
    emit RowChanged(row);
}

QStringList TNetStations::Calls() const
{
    QStringList calls;
    for (const TRow& r : rows_)
        calls << r.texts[cCall];
    return calls;
}

void TNetStations::LoadCalls(const QStringList& calls)
{
    for (int row = 1; row <= RowCount; ++row) {
        TRow& r = rows_[size_t(row - 1)];
        r.texts = {};
        r.status = StatusWhite;
        if (row <= calls.size())
            r.texts[cCall] = calls[row - 1];
        // Every row emits, changed or not, so the whole grid is redrawn.
        emit RowChanged(row);
    }
}

}  // namespace vexta
