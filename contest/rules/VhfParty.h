// ARRL VHF contests (January, June, September): grid squares exchanged on the bands from 6 m up, QSO
// points by band, grid squares the multipliers per band. A rover ("/R") may be worked again on a band
// from each new grid; the dupe test is this module's own.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TVHFParty : public TRuleModule {
public:
    explicit TVHFParty(IRulesHost& host);

    void InitContest() override;
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    void FillExchangeFromLookup() override;
    bool ValidateExchange(TContestData& data) override;
    bool CheckRoverDupe(const QString& call, int band, int flag, int mode) override;
    bool CheckRoverGridDupe(const QString& call, int band) override;
    void UpdateScore() override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    static int BandPoints(int band);
    // The contest word of the month in a log's base name ("ARRL-VHF-JUN"); empty when it names none.
    static QString ContestOfLogName(const QString& logFile);
    static bool IsRover(const QString& call);

private:
    // The own grids the log's QSOs were made from (a rover's activated grids).
    int OwnGridsOperated();
};

}  // namespace vexta
