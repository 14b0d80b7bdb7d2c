#include "contest/rules/JIDX.h"

#include "contest/ContestConfig.h"
#include "core/Bands.h"

namespace vexta {
namespace {

const TExchangeQuestion kJIDXZoneQuestion{fcField1, "Invalid Zone/PrefectureNumber. Correct it now?",
                                      TExchangeQuestion::AlwaysRefuses};

int BandPoints(int band)
{
    switch (band) {
    case bc160m: return 4;
    case bc80m:
    case bc10m: return 2;
    default: return 1;
    }
}

}  // namespace

TJIDX::TJIDX(IRulesHost& host) : TRuleModule(host)
{
    japan_ = IsJapanEntity(Own().DxccNumber);
    TModuleSetup s;
    s.ContestId = 28;
    s.ContestName = "JIDX";
    s.LogPrefix = "JIDX_";
    s.LogFilter = "Japan Intl Dx Files|JIDX_*.db";
    // Its own rules document (the All Asian one is another contest's).
    s.RulesFile = "Rules\\Jidx.rtf";
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2};
    s.ScoreRows = {7, 6};
    s.DupeRule = 2;
    s.MultRule = 2;
    s.ZoneFieldId = fcField1;
    s.MultModesFromLog = true;
    s.AutoSpotPrefix = "JIDX";
    s.AutoSpotField = fcMultiplier1;
    if (japan_) {
        s.ZoneCount = 40;
        s.Titles = {"Zone", "", "", ""};
        s.MultTitle = "Country";
        s.ZoneMapTitle = "Zones";
        s.ScoreColumns = {0, 8, 9, 5};
        // A Japanese station sends its prefecture, kept in the own-exchange box for the Cabrillo file.
        s.MyExchangeLabel = "My Pref:";
        SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Zones, TScoreValue::Points}});
    } else {
        s.ZoneCount = 50;
        s.Titles = {"Pref", "", "", ""};
        s.ShowMult = true;
        s.ZoneMapTitle = "Prefectures";
        s.ScoreColumns = {0, 4, 5};
        // Three titled columns: QSOs, the prefectures under "Mults", points.
        SetScoreModel({{TScoreValue::Qsos, TScoreValue::Zones, TScoreValue::Points}});
    }
    Configure(s);
}

bool TJIDX::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = fcField1;
    data.Mult2Field = 0;
    data.Mult1Kind = 0;
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return false;
    if (IsJapanEntity(country.DxccNumber))
        return !japan_;
    if (!japan_)
        return false;
    data.Zone = PositiveZone(country.CqZone);
    data.Multiplier1 = country.Country;
    data.Mult1Kind = 1;
    data.Mult2Kind = 3;
    return true;
}

bool TJIDX::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!IsNumberIn(data.Field1, 1, Config().ZoneCount)) {
        Ask(kJIDXZoneQuestion);
        return false;
    }
    data.Zone = data.Field1;
    data.Points = BandPoints(data.Band);
    TCountryData worked;
    Worked(data, worked);
    const bool japanWorked = IsJapanEntity(worked.DxccNumber);
    if (japanWorked == japan_) {
        data.Zone.clear();
        data.Multiplier1.clear();
        data.Points = 0;
    } else if (japan_) {
        data.Multiplier1 = worked.Country;
    }
    return true;
}

std::optional<TCabrilloPlan> TJIDX::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.LogModes = {1, 2};
    plan.Contest = {{1, "JIDX-CW"}, {2, "JIDX-PH"}};
    plan.Mode = TCabrilloPlan::ModeOfLog;
    plan.Categories.Operators = {2, 4};
    plan.Categories.Bands = {1, 3, 4, 5, 6, 7};
    plan.Categories.Powers = {3, 4, 5};
    plan.Categories.PowerOnEveryBand = true;
    if (japan_)
        plan.Columns.Fields.push_back({fcUserInfo, 49});
    else
        plan.Columns.Texts = {{TwoDigitZone(Own().CqZone), 49}};
    return plan;
}

void TJIDX::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    data.Field1 = old.Age;
    data.Multiplier1 = old.WPX;
}

}  // namespace vexta
