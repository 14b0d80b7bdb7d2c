// The rule module of a contest defined by the user in the contest builder: the definition becomes the
// module's setup; which stations count follows the station rules' four bytes; the exchange fields are
// checked by their types, the multipliers come from the fields, the countries or the prefixes, and a
// QSO's points from the scoring table by mode and distance.
#pragma once

#include "contest/rules/ContestDefinition.h"
#include "contest/rules/RuleModule.h"

#include <array>

namespace vexta {

class TCustomContest : public TRuleModule {
public:
    TCustomContest(IRulesHost& host, const TContestDefinition& definition);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void UpdateScore() override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;

    const TContestDefinition& Definition() const { return definition_; }

    // Whether a station counts under the four bytes, for the own station's DXCC entity and continent.
    static bool StationCounts(const std::array<std::uint8_t, 4>& rules, const TCountryData& station,
                              int ownDxcc, ContinentCode ownContinent);

private:
    struct TZoneCounts {
        long long Total = 0;
        std::array<long long, 18> PerSlot{};  // by band slot, when zones count per band
    };
    TZoneCounts CountZones();
    bool FieldValid(int n, const QString& text);
    int QsoPoints(const TContestData& data, const TCountryData& worked);

    TContestDefinition definition_;
};

}  // namespace vexta
