// The hour-by-hour analysis of a contest log behind the rate graph: one walk of the log in its order,
// one row of the chart table per run of QSOs in the same hour of the day.
#pragma once

#include "contest/RateChartTable.h"
#include "core/CountryData.h"

#include <QString>

#include <functional>

namespace vexta {

class IProgress;
class TContestLogFrame;
struct TContestData;

// The counters of the hour being walked.
class TRateHourCounter {
public:
    void Start(int hour);
    // CW and RTTY count as CW, SSB as phone; the continent (of the QSO's country) and the band count
    // in their columns when they have one; only points above 0 are added (a void's -1 is not).
    void Count(const TContestData& qso, ContinentCode continent);
    const TRateHour& Hour() const { return hour_; }

private:
    TRateHour hour_;
};

enum class TRateAnalysisResult { Done, Cancelled, Failed };

// The continent of a country name as the country table has it; 8 when not known.
using TContinentOf = std::function<ContinentCode(const QString& country)>;

// Makes the chart table anew and fills it from the log. The progress (may be null) shows "Analyzing
// contest log" with Cancel over the record count; the log's displays are off for the walk. Failed sets
// error.
TRateAnalysisResult AnalyzeContestLog(TContestLogFrame& log, TRateChartTable& table, IProgress* progress,
                                      const TContinentOf& continentOf, QString* error = nullptr);

}  // namespace vexta
