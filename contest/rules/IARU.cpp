#include "contest/rules/IARU.h"

#include "contest/ContestDefaults.h"
#include "contest/ContestForm.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kIARUZoneQuestion{fcField1, "Invalid Zone. Correct it now?"};

}  // namespace

TIARU::TIARU(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = 15;
    s.ContestName = "IARU";
    s.LogPrefix = "IARU_";
    s.LogFilter = "IARU Files|IARU_*.db";
    s.RulesFile = "Rules\\Iaru.rtf";
    s.BoxModes = {mdCW, mdSSB};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {1, 2, 4, 5};
    s.DupeRule = 4;
    s.MultRule = 2;
    s.ZoneCount = 90;
    s.Titles = {"Zone/Hq", "", "", ""};
    s.Widths = {60, 40, 40, 40};
    s.ZoneFieldId = fcField1;
    s.HqFieldId = fcField1;
    s.ZoneMapTitle = "Zones";
    s.MultTitle = "HQ";
    s.MultModes = {mdCW, mdSSB};
    Configure(s);
    SetScoreModel({{TScoreValue::CwQsos, TScoreValue::SsbQsos, TScoreValue::MultsAndZones, TScoreValue::CwSsbPoints},
                   true, -1, false});
}

bool TIARU::OwnItuZone(int& zone)
{
    const QString text = Own().ItuZone;
    if (IsWholeNumber(text) && text.size() <= 9) {
        zone = text.toInt();
        return true;
    }
    Host().ShowError("Your ITU zone is invalid");
    Host().ShowContestDefaults(TContestDefaults::bxItuZone);
    return false;
}

void TIARU::InitContest()
{
    TRuleModule::InitContest();
    int zone = 0;
    // Set-up goes on once the Contest Defaults come back with a zone; until then no log is opened.
    if (!OwnItuZone(zone) && !IsWholeNumber(Own().ItuZone))
        Host().Identity().LastLogFile.clear();
}

bool TIARU::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Zone.clear();
    data.Mult1Field = fcField1;
    data.Mult2Field = 0;
    TCountryData country;
    if (Host().LookupCall(call, country) != 1 || !IsWholeNumber(country.ItuZone))
        return true;
    if (StrToIntOrZero(country.ItuZone) > 0)
        data.Zone = data.Field1 = data.Multiplier1 = country.ItuZone;
    return true;
}

bool TIARU::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    const QString box1 = data.Field1;
    // Letters are a society's abbreviation; an empty box is a missing zone, not a headquarters.
    if (!box1.isEmpty() && !IsWholeNumber(box1)) {
        data.Multiplier1 = box1;
        data.Points = 1;
        return true;
    }
    if (IsNumberIn(box1, 1, 90))
        data.Zone = box1;
    else if (!Ask(kIARUZoneQuestion))
        return false;
    int own = 0;
    if (!OwnItuZone(own))
        return false;
    TCountryData worked;
    Worked(data, worked);
    if (!data.Zone.isEmpty() && data.Zone.toInt() == own)
        data.Points = 1;
    else
        data.Points = worked.Continent == Own().Continent ? 3 : 5;
    return true;
}

void TIARU::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (IsNumberIn(data.Zone, 1, 90))
        qso.ITU_Zone = data.Zone;
}

void TIARU::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    if (old.Power.size() < 2) {
        data.Field1 = data.Zone = old.Zone;
        data.Multiplier1.clear();
    } else {
        data.Field1 = data.Multiplier1 = old.Power;
        data.Zone.clear();
    }
}

}  // namespace vexta
