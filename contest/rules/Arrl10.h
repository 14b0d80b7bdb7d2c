// ARRL 10 Meter: one band, CW and SSB. Stations of the USA, Canada and Mexico send their state or
// province, maritime mobile stations their ITU region, everyone else a serial number; states, provinces,
// regions and DX countries count once per mode.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TArrl101 : public TRuleModule {
public:
    explicit TArrl101(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void UpdateScore() override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

private:
    // The USA, Canada and Mexico: stations that send their state or province.
    static bool SendsState(const TCountryData& country);

    bool wve_ = false;  // the own station sends its state or province, not a serial
};

}  // namespace vexta
