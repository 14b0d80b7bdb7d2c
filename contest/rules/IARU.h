// IARU HF Championship: CW and SSB in one log; stations send their ITU zone, headquarters stations
// their society's abbreviation. ITU zones and headquarters count per band. No Cabrillo output.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TIARU : public TRuleModule {
public:
    explicit TIARU(IRulesHost& host);

    // The common set-up, then the own ITU zone is checked: while the Contest Defaults give none, the
    // window opens without its log.
    void InitContest() override;
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;

private:
    // The own ITU zone as a number; asks the Contest Defaults for one when it is not.
    bool OwnItuZone(int& zone);
};

}  // namespace vexta
