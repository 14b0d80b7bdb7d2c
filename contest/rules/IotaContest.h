// IOTA contest: CW and SSB in one log; every station sends a serial number, island stations also their
// IOTA reference (continent and three digits). Island QSOs score 15 points, others 3; references count
// once per band and mode.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TIotaContest : public TRuleModule {
public:
    explicit TIotaContest(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void UpdateScore() override;
    void MakeCabrilloFile() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    static bool IsIotaContinent(const QString& text);
    // A reference in one form whether it was typed "EU005", "eu-005" or "EU-005": upper case, five
    // characters, no hyphen; empty when the text is no reference.
    static QString NormalizedReference(const QString& text);
};

}  // namespace vexta
