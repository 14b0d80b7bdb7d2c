// The scratch table of the rate analysis, "RateChart.db" in the program folder: one row per hour of
// the contest log in log order (a 48-hour log has two rows for each hour of the day), 17 integer fields.
// It is made anew for every analysis; the rate graph draws from it.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace vexta {

class TTable;
struct TFieldDef;

// The counters of one hour. Continents: AF, AS, EU, NA, OC, SA; bands: 160, 80, 40, 20, 15, 10 m.
struct TRateHour {
    int Hour = 0, Cw = 0, Ssb = 0, Points = 0;
    std::array<int, 6> Continents{}, Bands{};
    int Total() const { return Cw + Ssb; }
    bool operator==(const TRateHour&) const = default;
};

class TRateChartTable {
public:
    explicit TRateChartTable(const QString& fileName = QStringLiteral("RateChart.db"));
    ~TRateChartTable();

    // Hour, CWRate, SSBRate, Total, Points, AF..SA, B160..B10.
    static const std::vector<TFieldDef>& Fields();

    // Deletes the table, creates it empty and opens it; false with LastError().
    bool CreateChartTable();
    // Appends one hour (the table is opened, or made, when closed); an hour without a CW, RTTY or SSB
    // QSO adds no row. False with LastError() when the row was not written.
    bool AddHour(const TRateHour& hour);
    // The rows as stored, in order; empty when the table cannot be read.
    std::vector<TRateHour> Rows();
    int RowCount() const { return rows_; }
    void Close();
    const QString& LastError() const { return error_; }
    const QString& FileName() const { return fileName_; }

private:
    bool OpenOrCreate();

    QString fileName_;
    std::unique_ptr<TTable> table_;
    int rows_ = 0;
    QString error_;
};

}  // namespace vexta
