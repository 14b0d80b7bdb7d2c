// Stew Perry Topband: 160 m CW, four-character grid squares exchanged; each QSO scores by the distance
// between the two squares (one point a started 500 km, and one for the own square); no multipliers.
// The power category multiplies the Cabrillo claimed score (the writer's part).
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TStewPerry : public TRuleModule {
public:
    explicit TStewPerry(IRulesHost& host);

    void FillExchangeFromLookup() override;
    bool ValidateExchange(TContestData& data) override;
    void UpdateScore() override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // The points of a QSO between two grid squares: 1 for the same square (its first four characters,
    // in either case), else the great-circle distance between the squares' centres in kilometres,
    // rounded half to even, integer-divided by 500, plus 1; 0 when either is no grid square.
    static int GridPoints(const QString& ownGrid, const QString& grid);
};

}  // namespace vexta
