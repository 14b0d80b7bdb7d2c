#include "contest/rules/CQWWA.h"

#include "contest/ContestConfig.h"
#include "contest/ContestForm.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kCQWWAStateQuestion{fcField2, "Invalid state. Correct it now?"};
const TExchangeQuestion kCQWWAZoneQuestion{fcField1, "Invalid zone. Correct it now?"};

// The contest's rules give a contact with another country of the own continent 1 point (2 between
// North American stations) on CW and SSB; RTTY counts 1, 2 and 3.
const TPointModel kCwSsbPoints{{0, 1, 3}, {}, {}, 2};
const TPointModel kRttyPoints{{1, 2, 3}, {}, {}, 1};
constexpr int kCQWWACanada = 1;
constexpr int kCQWWAUsa = 291;

}  // namespace

TCQWWA::TCQWWA(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = 3;
    s.ContestName = "CQWW";
    s.LogPrefix = "CQWW_";
    s.LogFilter = "CQWW Files|CQWW_*.db";
    s.RulesFile = "Rules\\Cqww.rtf";
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2, 3};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 8, 9, 5};
    s.DupeRule = 2;
    s.MultRule = 2;
    s.ZoneCount = 40;
    s.Titles = {"Zone", "", "", ""};
    s.ZoneFieldId = fcField1;
    s.ZoneMapTitle = "Zones";
    s.MultTitle = "Mult";
    s.MultModesFromLog = true;
    s.WaeCountries = true;
    Configure(s);
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Zones, TScoreValue::Points}, true, -1, true});
}

void TCQWWA::SetupForLogMode()
{
    TModuleSetup& s = MutableSetup();
    const bool rtty = IsRttyLog();
    s.RulesFile = rtty ? "Rules\\CqwwRtty.rtf" : "Rules\\Cqww.rtf";
    s.NeededTitle = rtty ? "States" : "";
    s.Titles[1] = rtty ? "State" : "";
    s.UseStates = rtty;
    s.ExtraMults = rtty ? CanadianAreas14() : QStringList();
    Configure(s);
    ApplyLogModeMults();
    InitContest();
    IContestWindow& window = Host().Window();
    window.ApplyContestConfig();
    window.ApplyEntryLayout();
}

bool TCQWWA::GetCallMultipliers(const QString& call, TContestData& data)
{
    TContestRules::GetCallMultipliers(call, data);
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return false;
    data.Zone = PositiveZone(country.CqZone);
    if (Own().SameCountry(country) && Host().Window().GetCurrentMode() != mdRTTY)
        return false;
    data.Multiplier1 = country.Country;
    data.Mult1Field = fcCountryBox;
    if (!country.IsLower48OrCanada) {
        data.Zone = country.CqZone;
    } else if (Host().Window().LookupPreviousExchange(call, data)) {
        data.Multiplier2 = data.Field2;
        data.Mult2Field = fcField2;
    }
    return true;
}

void TCQWWA::FillExchangeFromLookup()
{
    const QString zone = PositiveZone(Host().ActiveRecord().Zone);
    if (!zone.isEmpty())
        Host().SetBoxText(fcField1, zone);
}

bool TCQWWA::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    TCountryData worked;
    const bool known = Worked(data, worked);
    const bool rtty = data.Mode == mdRTTY;
    const bool stateSent = rtty && known && worked.IsLower48OrCanada;
    if (stateSent && !Mults().IsValidMult(data.Field2) && !Ask(kCQWWAStateQuestion))
        return false;
    const QString box1 = data.Field1;
    data.Field1.clear();
    data.Zone.clear();
    if (IsWholeNumber(box1)) {
        data.Field1 = data.Zone = box1;
        if (!IsNumberIn(box1, 1, 40) && !Ask(kCQWWAZoneQuestion))
            return false;
    } else if (!Ask(kCQWWAZoneQuestion)) {
        return false;
    }
    data.Points = DistancePoints(rtty ? kRttyPoints : kCwSsbPoints, Own(), worked, data.Band);
    data.Multiplier1 = data.Country;
    if (rtty) {
        if (stateSent) {
            data.Multiplier2 = data.Field2;
        } else {
            data.Field2 = "DX";
            data.Multiplier2.clear();
        }
    }
    return true;
}

std::optional<TCabrilloPlan> TCQWWA::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.LogModes = {1, 2, 3};
    plan.Contest = {{1, "CQ-WW-CW"}, {2, "CQ-WW-SSB"}, {3, "CQ-WW-RTTY"}};
    plan.Mode = TCabrilloPlan::ModeOfLog;
    plan.Categories.Operators = {2, 3, 4, 6, 13};
    plan.Categories.Bands = {1, 2, 3, 4, 5, 6, 7};
    plan.Categories.Powers = {3, 4, 5};
    const TOwnStation own = Own();
    plan.Columns.Texts = {{TwoDigitZone(own.CqZone), 49}};
    if (Host().Window().GetCurrentMode() == mdRTTY) {
        // Only the lower 48 and Canada send a state or province; Alaska, Hawaii and everyone else "DX",
        // as the received side counts them.
        const bool stateSent = own.DxccNumber == kCQWWAUsa || own.DxccNumber == kCQWWACanada;
        plan.Columns.Texts.push_back({stateSent ? OrDx(own.State) : kDxText, 52});
        plan.Columns.Fields.push_back({fcField2, 77, 0, kDxText});
    }
    return plan;
}

void TCQWWA::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (IsNumberIn(data.Zone, 1, 40))
        qso.CQ_Zone = data.Zone;
    if (IsUsState(data.Field2))
        qso.State = data.Field2;
}

void TCQWWA::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    data.Field1 = old.Zone;
    data.Field2 = old.State;
    data.Multiplier1 = old.Country;
    TCountryData country;
    if (!Host().LookupCountryName(old.Country, country)) {
        data.Multiplier1.clear();
        return;
    }
    if (IsRttyLog() && country.IsUsaOrCanada)
        data.Multiplier1 = old.State;
}

void TCQWWA::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString state, zone;
    Host().Window().GetMasterField(fcState, state);
    Host().Window().GetMasterField(fcZone, zone);
    if (IsUsState(state))
        data.Field2 = state;
    if (IsWholeNumber(zone))
        data.Field1 = data.Zone = zone;  // the station's zone over its country's
}

}  // namespace vexta
