// ARRL 160 Meter: one band, CW. Stations of the USA, its possessions and Canada (W/VE) send their
// ARRL/RAC section, the rest of the world only the report; sections and DX countries count once. DX
// stations work W/VE only.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TArrl160A : public TRuleModule {
public:
    explicit TArrl160A(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // The W/VE side: USA, Alaska, Hawaii, Canada and the US possessions.
    static bool IsWVe(const TCountryData& country) { return country.IsUsaOrCanada || country.IsUsPossession; }

private:
    bool wve_ = false;
};

}  // namespace vexta
