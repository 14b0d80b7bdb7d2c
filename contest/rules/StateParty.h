// The California QSO Party and the Seventh Area QSO Party (Arizona, Idaho, Montana, Nevada, Oregon,
// Utah, Washington, Wyoming). Stations inside the party area send their county, others their state or
// province (DX stations "DX"); a station on a county line sends two counties joined by "/". The rules
// and the multiplier list depend on whether the own station is inside the area. A mobile worked again
// from another county is a new QSO.
#pragma once

#include "contest/rules/CodeTables.h"
#include "contest/rules/RuleModule.h"

namespace vexta {

class TStateParty : public TRuleModule {
public:
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    void LoadCountyList() override;
    void UpdateScore() override;

    bool IsInArea() const { return inArea_; }
    // The party's counties: abbreviation and pick-list name.
    const TCodeTable& Counties() const { return counties_; }
    bool IsCounty(const QString& text) const { return counties_.Contains(text); }

protected:
    TStateParty(IRulesHost& host, const QString& countiesFile, bool inArea, int countyBox);
    // The own county in the own-exchange box, else "Please enter your county designator".
    bool CheckOwnCounty(const TContestData& data);
    // The band rows' QSO columns by mode group, then the points of all of them.
    void ScoreByModes(const QList<int>& groups);

private:
    const TCodeTable& counties_;
    bool inArea_;
    int countyBox_;
};

class TCQP : public TStateParty {
public:
    explicit TCQP(IRulesHost& host);

    bool ValidateExchange(TContestData& data) override;
    void UpdateScore() override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
};

class TSevenQP : public TStateParty {
public:
    explicit TSevenQP(IRulesHost& host);

    bool ValidateExchange(TContestData& data) override;
    void LoadCountyList() override;
    void UpdateScore() override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // AZ, ID, MT, NV, OR, UT, WA, WY.
    static bool IsSeventhAreaState(const QString& state);
};

}  // namespace vexta
