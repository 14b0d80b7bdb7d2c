// CQ World Wide: one log per mode (CW, SSB or RTTY); the exchange is the CQ zone, on RTTY also the
// state or province of US and Canadian stations. Countries and zones count per band; RTTY adds the
// states and provinces.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TCQWWA : public TRuleModule {
public:
    explicit TCQWWA(IRulesHost& host);

    void SetupForLogMode() override;
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    void FillExchangeFromLookup() override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

private:
    bool IsRttyLog() { return LogMode() == 3; }
};

}  // namespace vexta
