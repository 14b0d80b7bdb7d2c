// The rows of the DX monitor without a screen: the last 100 different spot lines with their status.
// A line whose first 39 characters (spotter, frequency and call) were already shown is not shown again
// until it has left the monitor.
#pragma once

#include <QSet>
#include <QString>

#include <deque>

namespace vexta {

struct TDxMonitorRow {
    QString Line;
    int Status = 3;
};

class TDxMonitorList {
public:
    static constexpr int kRows = 100;
    static constexpr int kKeyLength = 39;

    // False when the line repeats one still shown.
    bool AddSpot(const QString& line, int status);
    void Clear();

    int RowCount() const { return int(rows_.size()); }
    const TDxMonitorRow& Row(int i) const { return rows_[size_t(i)]; }

private:
    std::deque<TDxMonitorRow> rows_;
    QSet<QString> seen_;  // keys of the rows shown, oldest row first in rows_
};

}  // namespace vexta
