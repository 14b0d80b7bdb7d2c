// NA QSO Party: the operator's name and state or province; only North American stations count as
// multipliers (US states with Alaska and Hawaii, Canadian areas by the exchange, other North American
// countries by their country), per band. The sent name is the own-exchange box, kept with each QSO as
// its operator. NA Sprint (TSprint) adds a serial number and differs in bands, lists and score.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TNAQP : public TRuleModule {
public:
    explicit TNAQP(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void PutDigitalText(const QString& word) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

protected:
    struct TVariant {
        TModuleSetup Setup;
        TScoreModel Score;
        bool Sprint = false;
    };
    TNAQP(IRulesHost& host, const TVariant& variant);

    // North American: the continent, and Hawaii (a US state in the QSO Party, a country of its own in
    // the Sprint).
    bool IsNorthAmerican(const TCountryData& country) const;
    // The multiplier a sent state or province stands for.
    QString StateMult(const QString& state) const;
    // The stations that send a state or province: the USA and Canada (the Sprint: without Alaska and
    // Hawaii, which count by their country).
    bool SendsState(const TCountryData& country) const;
    // 1 point, or none when neither station is North American.
    int QsoPoints(const TCountryData& worked, bool known);
    QString& NameOf(TContestData& data) const;
    QString& StateOf(TContestData& data) const;
    const QString& NameOf(const TContestData& data) const;
    const QString& StateOf(const TContestData& data) const;

    bool IsSprint() const { return sprint_; }

private:
    bool sprint_;
    int nameField_, stateField_;
};

}  // namespace vexta
