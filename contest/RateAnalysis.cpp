#include "contest/RateAnalysis.h"

#include "contest/ContestData.h"
#include "contest/ContestLogFrame.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/LogServices.h"

namespace vexta {

namespace {

int ContinentColumn(ContinentCode code)
{
    switch (code) {
    case 0: return 0;  // AF
    case 2: return 1;  // AS
    case 3: return 2;  // EU
    case 4: return 3;  // NA
    case 5: return 4;  // OC
    case 6: return 5;  // SA
    default: return -1;  // Antarctica, grid squares, unknown
    }
}

int BandColumn(int band)
{
    switch (band) {
    case bc160m: return 0;
    case bc80m: return 1;
    case bc40m: return 2;
    case bc20m: return 3;
    case bc15m: return 4;
    case bc10m: return 5;
    default: return -1;
    }
}

}  // namespace

void TRateHourCounter::Start(int hour)
{
    hour_ = TRateHour{};
    hour_.Hour = hour;
}

void TRateHourCounter::Count(const TContestData& qso, ContinentCode continent)
{
    if (qso.Mode == mdCW || qso.Mode == mdRTTY)
        ++hour_.Cw;
    else if (qso.Mode == mdSSB)
        ++hour_.Ssb;
    if (const int c = ContinentColumn(continent); c >= 0)
        ++hour_.Continents[size_t(c)];
    if (const int b = BandColumn(qso.Band); b >= 0)
        ++hour_.Bands[size_t(b)];
    if (qso.Points > 0)
        hour_.Points += qso.Points;
}

TRateAnalysisResult AnalyzeContestLog(TContestLogFrame& log, TRateChartTable& table, IProgress* progress,
                                      const TContinentOf& continentOf, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return TRateAnalysisResult::Failed;
    };
    if (!table.CreateChartTable())
        return fail(table.LastError());
    const int count = log.GetRecordCount();
    if (progress)
        progress->Start("Analyzing contest log", count, true);
    log.SetLogControlsEnabled(false);
    TRateHourCounter counter;
    bool started = false;
    TRateAnalysisResult result = TRateAnalysisResult::Done;
    for (int recNo = 1; recNo <= count; ++recNo) {
        TContestData qso;
        if (log.ReadContestRecord(recNo, qso)) {
            const int hour = qso.Time.hour();
            if (!started) {
                counter.Start(hour);
                started = true;
            } else if (hour != counter.Hour().Hour) {
                if (!table.AddHour(counter.Hour())) {
                    result = TRateAnalysisResult::Failed;
                    break;
                }
                counter.Start(hour);
            }
            counter.Count(qso, continentOf ? continentOf(qso.Country) : ContinentCode(8));
        }
        if (progress) {
            progress->StepIt();
            if (progress->Cancelled()) {
                result = TRateAnalysisResult::Cancelled;
                break;
            }
        }
    }
    if (result == TRateAnalysisResult::Done && started && !table.AddHour(counter.Hour()))
        result = TRateAnalysisResult::Failed;
    log.SetLogControlsEnabled(true);
    if (progress)
        progress->Close();
    if (result == TRateAnalysisResult::Failed)
        return fail(table.LastError());
    return result;
}

}  // namespace vexta
