// CQ 160 Meter: one log per mode; US and Canadian stations send their state or province, others
// their zone; states, Canadian areas and DX countries count once; points by distance class.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TCQ160A : public TRuleModule {
public:
    explicit TCQ160A(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;
};

}  // namespace vexta
