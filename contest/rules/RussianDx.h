// Russian DX: CW and SSB in one log; Russian stations send their oblast, others a serial number.
// Russian QSOs score 10, others by distance class; oblasts and DX countries count per band.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TRussianDx : public TRuleModule {
public:
    explicit TRussianDx(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // The 92 oblast codes, in the contest's order.
    static const QStringList& Oblasts();
    // A Russian station: one of the Russian entities, and in Antarctica only with an R or U call.
    static bool IsRussian(const TCountryData& country, const QString& call);
};

}  // namespace vexta
