// Japan International DX: Japanese stations work the rest of the world and count its countries and
// CQ zones; every other station works Japan and counts its prefectures as zones. One log per mode.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TJIDX : public TRuleModule {
public:
    explicit TJIDX(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;

    bool IsJapanStation() const { return japan_; }
    static bool IsJapanEntity(int dxcc) { return dxcc == 177 || dxcc == 192 || dxcc == 339; }

private:
    bool japan_ = false;
};

}  // namespace vexta
