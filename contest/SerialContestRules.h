// The plain contest module: signal report and serial number as the exchange, one point a QSO, the
// country (its prefix) as the multiplier once per band, on the six HF contest bands in CW and SSB. It
// serves every contest of the list until that contest's own module takes its place.
#pragma once

#include "contest/ContestRules.h"

namespace vexta {

class TContestForm;

class TSerialContestRules : public TContestRules {
public:
    TSerialContestRules(TContestForm& form, const QString& contestName);

    bool ValidateExchange(TContestData& data) override;
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    void UpdateScore() override;

    // Claimed score: points times multipliers.
    int ClaimedScore() const { return claimed_; }

private:
    TContestForm& form_;
    int claimed_ = 0;
};

}  // namespace vexta
