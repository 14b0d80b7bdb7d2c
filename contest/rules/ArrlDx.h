// ARRL International DX: stations of the USA and Canada (W/VE: the lower 48 states and Canada) work the
// rest of the world and nobody else. W/VE sends a report and its state or province, the rest of the
// world a report and its power. W/VE counts the DX countries, the DX side the states, DC and the
// Canadian areas, each per band.
#pragma once

#include "contest/ExchangeKeys.h"
#include "contest/rules/RuleModule.h"

namespace vexta {

class TArrlDxA : public TRuleModule, public IExchangeKeys {
public:
    explicit TArrlDxA(IRulesHost& host);
    ~TArrlDxA() override;

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // A W/VE station's "K" in the power box of a DX contact stands for 1000 watts.
    bool ExchangeKeyPress(IEntryBoxes& line, const TExchangeKey& key) override;
    void ExchangeKeyUp(IEntryBoxes&, const TExchangeKey&) override {}

    bool IsWVeStation() const { return wve_; }
    // The 14 Canadian multipliers in the contest's order.
    static const QStringList& CanadianMults();

private:
    bool IsWVeCall(const QString& call);

    bool wve_ = false;
};

}  // namespace vexta
