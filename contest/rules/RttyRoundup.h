// ARRL RTTY Roundup: stations of the lower 48 states and Canada send their state or province,
// everyone else a serial number; 1 point a QSO; states, provinces and DX countries count once.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TRoundup : public TRuleModule {
public:
    explicit TRoundup(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void PutDigitalText(const QString& word) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

private:
    bool wve_ = false;  // the own station sends its state or province, not a serial
};

}  // namespace vexta
