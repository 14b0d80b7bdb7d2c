// CQ WPX (CW or SSB log): report and serial number; the WPX prefixes of the worked calls are the
// multipliers, each once. The RTTY contest (TCqWpxRtty) differs in its bands, points and categories.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TCQWPX : public TRuleModule {
public:
    explicit TCQWPX(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;

protected:
    struct TVariant {
        TModuleSetup Setup;
        TPointModel Points;
        std::uint8_t MultKind = 0;
    };
    TCQWPX(IRulesHost& host, const TVariant& variant);
    // The columns both contests write.
    static TCabrilloColumns Columns();

private:
    TPointModel points_;
    std::uint8_t multKind_ = 0;
};

}  // namespace vexta
